#include "model/functions/CAllMute.h"

#include "model/functions/FunctionArchive.h"

IMPLEMENT_KEY_FUNCTION_CLASS(CAllMute, 2, 0x0012)

void CAllMute::CopyOwnFields(const CAllMute& other) {
    m_fMuteLevel = other.m_fMuteLevel;
    m_wDuration = other.m_wDuration;
    m_nMuteAuxSpeakers = other.m_nMuteAuxSpeakers;
}

void CAllMute::Serialize(CArchive& ar) {
    ExchangeVersion(ar, 1);
    Exchange(ar, m_fMuteLevel);
    Exchange(ar, m_wDuration);
    ExchangeAsWord(ar, m_nMuteAuxSpeakers);
    SerializeBase(ar);
}
