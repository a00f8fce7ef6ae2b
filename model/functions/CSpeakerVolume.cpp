#include "model/functions/CSpeakerVolume.h"

#include "model/functions/FunctionArchive.h"

IMPLEMENT_KEY_FUNCTION_CLASS(CSpeakerVolume, 55, 0x4000)

void CSpeakerVolume::CopyOwnFields(const CSpeakerVolume& other) {
    m_wSpeaker = other.m_wSpeaker;
}

void CSpeakerVolume::Serialize(CArchive& ar) {
    ExchangeVersion(ar, 1);
    Exchange(ar, m_wSpeaker);
    SerializeBase(ar);
}
