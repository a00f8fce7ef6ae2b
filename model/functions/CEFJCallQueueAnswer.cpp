#include "model/functions/CEFJCallQueueAnswer.h"

namespace {

using T = CEFJCallQueueAnswer;

// Archive order; the layouts that hold each field.
const CField<T> kFields[] = {
    OwnByteField(&T::m_bEmergencyQueueAnswer),
};

}  // namespace

IMPLEMENT_KEY_FUNCTION_CLASS(CEFJCallQueueAnswer, 89, 0x0001, kFields, UncheckedVersion(1))
