#include "runtime/keys/audio/CPosVolData.h"

#include "platform/CArchive.h"
#include "platform/Exceptions.h"

IMPLEMENT_SERIAL_CLASS(CPosVolData, CObject, 1)

void CPosVolData::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << kPosVolDataVersion << m_wLevel << m_wSpeaker;
    } else {
        uint32_t version = 0;
        uint16_t level = 0;
        uint16_t speaker = 0;
        ar >> version >> level >> speaker;
        // The level goes to the card as it is: a value no slider can give
        // marks a damaged record.
        if (level > kMaxLevel || speaker > kMaxSpeaker) {
            throw CArchiveException(CArchiveException::generic, "position volume out of range");
        }
        m_dwVersion = version;
        m_wLevel = level;
        m_wSpeaker = speaker;
    }
}
