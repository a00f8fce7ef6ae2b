#include "model/functions/CEFJCallQueueAnswer.h"

#include "model/functions/FieldArchive.h"

IMPLEMENT_FUNCTION_CLASS(CEFJCallQueueAnswer, 89, 0x0001)

CEFJCallQueueAnswer& CEFJCallQueueAnswer::CopyFrom(const CEFJCallQueueAnswer& other) {
    CData::CopyFrom(other);
    m_bEmergencyQueueAnswer = other.m_bEmergencyQueueAnswer;
    return *this;
}

void CEFJCallQueueAnswer::Serialize(CArchive& ar) {
    ArchiveVersion(ar, 1);
    ArchiveByteAs32(ar, m_bEmergencyQueueAnswer);
    SerializeBase(ar);
}
