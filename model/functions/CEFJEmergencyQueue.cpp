#include "model/functions/CEFJEmergencyQueue.h"

#include "model/functions/FunctionArchive.h"

IMPLEMENT_KEY_FUNCTION_CLASS(CEFJEmergencyQueue, 92, 0x0001)

void CEFJEmergencyQueue::CopyOwnFields(const CEFJEmergencyQueue& other) {
    m_columns = other.m_columns;
}

void CEFJEmergencyQueue::Serialize(CArchive& ar) {
    ExchangeVersion(ar, 1);
    m_columns.Serialize(ar);
    SerializeBase(ar);
}
