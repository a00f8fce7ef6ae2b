#include "model/functions/CPosVolControl.h"

#include "model/functions/FunctionArchive.h"

IMPLEMENT_KEY_FUNCTION_CLASS(CPosVolControl, 114, 0x0040)

void CPosVolControl::CopyOwnFields(const CPosVolControl& other) {
    m_strPositionName = other.m_strPositionName;
    m_nDefaultSpeaker = other.m_nDefaultSpeaker;
    m_dDefaultVolume = other.m_dDefaultVolume;
    m_dMinimumVolume = other.m_dMinimumVolume;
    m_dMaximumVolume = other.m_dMaximumVolume;
}

void CPosVolControl::Serialize(CArchive& ar) {
    ExchangeVersion(ar, 1);
    Exchange(ar, m_strPositionName);
    Exchange(ar, m_nDefaultSpeaker);
    Exchange(ar, m_dDefaultVolume);
    Exchange(ar, m_dMinimumVolume);
    Exchange(ar, m_dMaximumVolume);
    SerializeBase(ar);
}
