#include "model/functions/CEIPAlert.h"

#include "model/functions/FunctionArchive.h"

IMPLEMENT_KEY_FUNCTION_CLASS(CEIPAlert, 69, 0x10A2)

void CEIPAlert::CopyOwnFields(const CEIPAlert& other) {
    m_fToneFrequency = other.m_fToneFrequency;
    m_fDuration = other.m_fDuration;
    m_wInterval = other.m_wInterval;
    m_wRepetitions = other.m_wRepetitions;
    m_fLevel = other.m_fLevel;
}

void CEIPAlert::Serialize(CArchive& ar) {
    ExchangeVersion(ar, 1);
    Exchange(ar, m_fToneFrequency);
    Exchange(ar, m_fDuration);
    Exchange(ar, m_wInterval);
    Exchange(ar, m_wRepetitions);
    Exchange(ar, m_fLevel);
    SerializeBase(ar);
}
