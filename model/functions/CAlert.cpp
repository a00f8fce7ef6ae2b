#include "model/functions/CAlert.h"

#include "model/functions/FunctionArchive.h"

IMPLEMENT_KEY_FUNCTION_CLASS(CAlert, 1, 0x10A2)

void CAlert::CopyOwnFields(const CAlert& other) {
    m_bInhibitKeying = other.m_bInhibitKeying;
    m_fFirstToneFrequency = other.m_fFirstToneFrequency;
    m_fFirstToneDuration = other.m_fFirstToneDuration;
    m_fSecondToneFrequency = other.m_fSecondToneFrequency;
    m_fSecondToneDuration = other.m_fSecondToneDuration;
    m_wCycles = other.m_wCycles;
    m_fLevel = other.m_fLevel;
    m_wButtonOperation = other.m_wButtonOperation;
}

void CAlert::Serialize(CArchive& ar) {
    // Versions 1 and 2 only; any other reads none of the own fields.
    const uint32_t version = ExchangeVersion(ar, 2);
    if (version == 1 || version == 2) {
        ExchangeAsWord(ar, m_bInhibitKeying);
        Exchange(ar, m_fFirstToneFrequency);
        Exchange(ar, m_fFirstToneDuration);
        Exchange(ar, m_fSecondToneFrequency);
        Exchange(ar, m_fSecondToneDuration);
        Exchange(ar, m_wCycles);
        Exchange(ar, m_fLevel);
        if (version == 2) {
            Exchange(ar, m_wButtonOperation);
        } else {
            m_wButtonOperation = 0;
        }
    }
    SerializeBase(ar);
}
