#include "model/functions/CEFJUIDSelectCall.h"

namespace {

using T = CEFJUIDSelectCall;

// Archive order; the layouts that hold each field.
const CField<T> kFields[] = {
    OwnField(&T::m_wUID),
};

}  // namespace

IMPLEMENT_KEY_FUNCTION_CLASS(CEFJUIDSelectCall, 99, 0x0001, kFields, UncheckedVersion(1))
