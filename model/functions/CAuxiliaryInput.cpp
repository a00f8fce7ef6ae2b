#include "model/functions/CAuxiliaryInput.h"

#include "model/functions/FieldArchive.h"

IMPLEMENT_FUNCTION_CLASS(CAuxiliaryInput, 8, 0x244A)

CAuxiliaryInput& CAuxiliaryInput::CopyFrom(const CAuxiliaryInput& other) {
    CData::CopyFrom(other);
    m_wInputType = other.m_wInputType;
    m_wIoPort = other.m_wIoPort;
    m_strScreenName = other.m_strScreenName;
    m_fAlarmTone = other.m_fAlarmTone;
    m_wAlarmWord = other.m_wAlarmWord;
    return *this;
}

void CAuxiliaryInput::Serialize(CArchive& ar) {
    ArchiveVersion(ar, 1);
    ArchiveFields(ar, m_wInputType, m_wIoPort, m_strScreenName, m_fAlarmTone, m_wAlarmWord);
    SerializeBase(ar);
}
