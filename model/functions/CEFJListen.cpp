#include "model/functions/CEFJListen.h"

namespace {

// Archive order; the layouts that hold each field.
const CField<CEFJListen> kEFJListenFields[] = {
    OwnByteField(&CEFJListen::m_bAssignable),
    OwnField(&CEFJListen::m_wAssignableGroup),
    OwnField(&CEFJListen::m_wGroupId),
};

}  // namespace

IMPLEMENT_KEY_FUNCTION_CLASS(CEFJListen, 96, 0x0001, kEFJListenFields, UncheckedVersion(1))
