#include "model/functions/CEFJUIDSelectCall.h"

namespace {

// Archive order; the layouts that hold each field.
const CField<CEFJUIDSelectCall> kEFJUIDSelectCallFields[] = {
    OwnField(&CEFJUIDSelectCall::m_wUID),
};

}  // namespace

IMPLEMENT_KEY_FUNCTION_CLASS(CEFJUIDSelectCall, 99, 0x0001, kEFJUIDSelectCallFields, UncheckedVersion(1))
