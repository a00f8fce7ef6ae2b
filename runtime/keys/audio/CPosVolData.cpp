#include "runtime/keys/audio/CPosVolData.h"

#include "platform/CArchive.h"

IMPLEMENT_SERIAL_CLASS(CPosVolData, CObject, 1)

void CPosVolData::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << kVersion << m_wLevel << m_wSpeaker;
    } else {
        uint32_t version = 0;
        uint16_t level = 0;
        uint16_t speaker = 0;
        ar >> version >> level >> speaker;
        m_dwVersion = version;
        m_wLevel = level;
        m_wSpeaker = speaker;
    }
}
