#include "model/functions/CEFJUIDInterrogate.h"

namespace {

using T = CEFJUIDInterrogate;

// Archive order; the layouts that hold each field.
const CField<T> kFields[] = {
    OwnByteField(&T::m_bAssignable),
    OwnField(&T::m_wUID),
};

}  // namespace

IMPLEMENT_KEY_FUNCTION_CLASS(CEFJUIDInterrogate, 97, 0x0001, kFields, UncheckedVersion(1))
