#include "model/functions/CAlertMic.h"

#include "model/functions/FieldArchive.h"

IMPLEMENT_FUNCTION_CLASS(CAlertMic, 120, 0x0040)

CAlertMic& CAlertMic::CopyFrom(const CAlertMic& other) {
    CData::CopyFrom(other);
    m_nPreToneDelay = other.m_nPreToneDelay;
    m_fFirstToneFrequency = other.m_fFirstToneFrequency;
    m_fFirstToneDuration = other.m_fFirstToneDuration;
    m_fSecondToneFrequency = other.m_fSecondToneFrequency;
    m_fSecondToneDuration = other.m_fSecondToneDuration;
    m_nCycles = other.m_nCycles;
    m_fLevel = other.m_fLevel;
    m_nButtonOperation = other.m_nButtonOperation;
    return *this;
}

void CAlertMic::Serialize(CArchive& ar) {
    ArchiveVersion(ar, 1);
    ArchiveFields(ar, m_nPreToneDelay, m_fFirstToneFrequency, m_fFirstToneDuration, m_fSecondToneFrequency,
                  m_fSecondToneDuration, m_nCycles, m_fLevel, m_nButtonOperation);
    SerializeBase(ar);
}
