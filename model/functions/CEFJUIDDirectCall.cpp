#include "model/functions/CEFJUIDDirectCall.h"

namespace {

using T = CEFJUIDDirectCall;

// Archive order; the layouts that hold each field.
const CField<T> kFields[] = {
    OwnField(&T::m_wUID),
};

}  // namespace

IMPLEMENT_KEY_FUNCTION_CLASS(CEFJUIDDirectCall, 98, 0x0001, kFields, UncheckedVersion(1))
