#include "model/functions/CEFJListen.h"

namespace {

using T = CEFJListen;

// Archive order; the layouts that hold each field.
const CField<T> kFields[] = {
    OwnByteField(&T::m_bAssignable),
    OwnField(&T::m_wAssignableGroup),
    OwnField(&T::m_wGroupId),
};

}  // namespace

IMPLEMENT_KEY_FUNCTION_CLASS(CEFJListen, 96, 0x0001, kFields, UncheckedVersion(1))
