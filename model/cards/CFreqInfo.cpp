/*
 * Moves a frequency's values to and from its block and makes deep copies of it. The numeric
 * members are wider than their stored forms, so both directions go through narrower types.
 */
#include "model/cards/CFreqInfo.h"

#include "model/cards/CardLists.h"
#include "platform/CArchive.h"

IMPLEMENT_SERIAL_CLASS(CFreqInfo, CObject, 0)

CFreqInfo::~CFreqInfo() = default;

void CFreqInfo::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        // The casts drop high bits: a tone or current above 65535, or a mux value above 255, does
        // not survive storing.
        ar << static_cast<uint32_t>(1) << static_cast<uint16_t>(m_nKeyingTone)
           << static_cast<uint16_t>(m_nDcCurrent) << static_cast<uint8_t>(m_nMux) << m_strName
           << m_strFccCode;
    } else {
        uint32_t version = 0;
        uint16_t tone = 0;
        uint16_t current = 0;
        uint8_t mux = 0;
        ar >> version >> tone >> current >> mux >> m_strName >> m_strFccCode;
        m_nKeyingTone = tone;
        m_nDcCurrent = current;
        m_nMux = mux;
    }
    SerializeOwnedList(ar, m_busyMuteList);
}

CFreqInfo& CFreqInfo::CopyFrom(const CFreqInfo& source) {
    // Returns early so the entry list is never rebuilt from itself.
    if (&source == this) {
        return *this;
    }
    m_nKeyingTone = source.m_nKeyingTone;
    m_nDcCurrent = source.m_nDcCurrent;
    m_nMux = source.m_nMux;
    m_strName = source.m_strName;
    m_strFccCode = source.m_strFccCode;
    CopyOwnedList(m_busyMuteList, source.m_busyMuteList);
    return *this;
}
