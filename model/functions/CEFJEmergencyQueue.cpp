#include "model/functions/CEFJEmergencyQueue.h"

#include "model/functions/FieldArchive.h"

IMPLEMENT_FUNCTION_CLASS(CEFJEmergencyQueue, 92, 0x0001)

CEFJEmergencyQueue& CEFJEmergencyQueue::CopyFrom(const CEFJEmergencyQueue& other) {
    CData::CopyFrom(other);
    m_columns = other.m_columns;
    return *this;
}

void CEFJEmergencyQueue::Serialize(CArchive& ar) {
    ArchiveVersion(ar, 1);
    m_columns.Serialize(ar);
    SerializeBase(ar);
}
