#include "model/functions/CEFJCallQueue.h"

#include "model/functions/FunctionArchive.h"

IMPLEMENT_KEY_FUNCTION_CLASS(CEFJCallQueue, 88, 0x0001)

void CEFJCallQueue::CopyOwnFields(const CEFJCallQueue& other) {
    m_columns = other.m_columns;
}

void CEFJCallQueue::Serialize(CArchive& ar) {
    ExchangeVersion(ar, 1);
    m_columns.Serialize(ar);
    SerializeBase(ar);
}
