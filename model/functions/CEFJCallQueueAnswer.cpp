#include "model/functions/CEFJCallQueueAnswer.h"

#include "model/functions/FunctionArchive.h"

IMPLEMENT_KEY_FUNCTION_CLASS(CEFJCallQueueAnswer, 89, 0x0001)

void CEFJCallQueueAnswer::CopyOwnFields(const CEFJCallQueueAnswer& other) {
    m_bEmergencyQueueAnswer = other.m_bEmergencyQueueAnswer;
}

void CEFJCallQueueAnswer::Serialize(CArchive& ar) {
    ExchangeVersion(ar, 1);
    ExchangeAsByte(ar, m_bEmergencyQueueAnswer);
    SerializeBase(ar);
}
