#include "model/functions/CEFJUIDDirectCall.h"

namespace {

// Archive order; the layouts that hold each field.
const CField<CEFJUIDDirectCall> kEFJUIDDirectCallFields[] = {
    OwnField(&CEFJUIDDirectCall::m_wUID),
};

}  // namespace

IMPLEMENT_KEY_FUNCTION_CLASS(CEFJUIDDirectCall, 98, 0x0001, kEFJUIDDirectCallFields, UncheckedVersion(1))
