#include "model/functions/CEIPAlert.h"

#include "model/functions/FieldArchive.h"

IMPLEMENT_FUNCTION_CLASS(CEIPAlert, 69, 0x10A2)

CEIPAlert& CEIPAlert::CopyFrom(const CEIPAlert& other) {
    CData::CopyFrom(other);
    m_fToneFrequency = other.m_fToneFrequency;
    m_fDuration = other.m_fDuration;
    m_wInterval = other.m_wInterval;
    m_wRepetitions = other.m_wRepetitions;
    m_fLevel = other.m_fLevel;
    return *this;
}

void CEIPAlert::Serialize(CArchive& ar) {
    ArchiveVersion(ar, 1);
    ArchiveFields(ar, m_fToneFrequency, m_fDuration, m_wInterval, m_wRepetitions, m_fLevel);
    SerializeBase(ar);
}
