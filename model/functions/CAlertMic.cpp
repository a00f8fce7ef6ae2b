#include "model/functions/CAlertMic.h"

#include "model/functions/FunctionArchive.h"

IMPLEMENT_KEY_FUNCTION_CLASS(CAlertMic, 120, 0x0040)

void CAlertMic::CopyOwnFields(const CAlertMic& other) {
    m_nPreToneDelay = other.m_nPreToneDelay;
    m_fFirstToneFrequency = other.m_fFirstToneFrequency;
    m_fFirstToneDuration = other.m_fFirstToneDuration;
    m_fSecondToneFrequency = other.m_fSecondToneFrequency;
    m_fSecondToneDuration = other.m_fSecondToneDuration;
    m_nCycles = other.m_nCycles;
    m_fLevel = other.m_fLevel;
    m_nButtonOperation = other.m_nButtonOperation;
}

void CAlertMic::Serialize(CArchive& ar) {
    ExchangeVersion(ar, 1);
    Exchange(ar, m_nPreToneDelay);
    Exchange(ar, m_fFirstToneFrequency);
    Exchange(ar, m_fFirstToneDuration);
    Exchange(ar, m_fSecondToneFrequency);
    Exchange(ar, m_fSecondToneDuration);
    Exchange(ar, m_nCycles);
    Exchange(ar, m_fLevel);
    Exchange(ar, m_nButtonOperation);
    SerializeBase(ar);
}
