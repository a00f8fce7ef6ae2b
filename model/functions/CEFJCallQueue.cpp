#include "model/functions/CEFJCallQueue.h"

#include "model/functions/FieldArchive.h"

IMPLEMENT_FUNCTION_CLASS(CEFJCallQueue, 88, 0x0001)

CEFJCallQueue& CEFJCallQueue::CopyFrom(const CEFJCallQueue& other) {
    CData::CopyFrom(other);
    m_columns = other.m_columns;
    return *this;
}

void CEFJCallQueue::Serialize(CArchive& ar) {
    ArchiveVersion(ar, 1);
    m_columns.Serialize(ar);
    SerializeBase(ar);
}
