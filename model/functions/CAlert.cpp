#include "model/functions/CAlert.h"

#include "model/functions/FieldArchive.h"

IMPLEMENT_FUNCTION_CLASS(CAlert, 1, 0x10A2)

CAlert& CAlert::CopyFrom(const CAlert& other) {
    CData::CopyFrom(other);
    m_bInhibitKeying = other.m_bInhibitKeying;
    m_fFirstToneFrequency = other.m_fFirstToneFrequency;
    m_fFirstToneDuration = other.m_fFirstToneDuration;
    m_fSecondToneFrequency = other.m_fSecondToneFrequency;
    m_fSecondToneDuration = other.m_fSecondToneDuration;
    m_wCycles = other.m_wCycles;
    m_fLevel = other.m_fLevel;
    m_wButtonOperation = other.m_wButtonOperation;
    return *this;
}

void CAlert::Serialize(CArchive& ar) {
    // Versions 1 and 2 only; any other reads none of the own fields.
    const int32_t version = ArchiveVersion(ar, 2);
    if (version == 1 || version == 2) {
        ArchiveWordAs32(ar, m_bInhibitKeying);
        ArchiveFields(ar, m_fFirstToneFrequency, m_fFirstToneDuration, m_fSecondToneFrequency,
                      m_fSecondToneDuration, m_wCycles, m_fLevel);
        if (version == 2) {
            ArchiveFields(ar, m_wButtonOperation);
        } else {
            m_wButtonOperation = 0;
        }
    }
    SerializeBase(ar);
}
