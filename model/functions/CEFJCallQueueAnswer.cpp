#include "model/functions/CEFJCallQueueAnswer.h"

namespace {

// Archive order; the layouts that hold each field.
const CField<CEFJCallQueueAnswer> kEFJCallQueueAnswerFields[] = {
    OwnByteField(&CEFJCallQueueAnswer::m_bEmergencyQueueAnswer),
};

}  // namespace

IMPLEMENT_KEY_FUNCTION_CLASS(CEFJCallQueueAnswer, 89, 0x0001, kEFJCallQueueAnswerFields, UncheckedVersion(1))
