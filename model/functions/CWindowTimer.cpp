#include "model/functions/CWindowTimer.h"

#include "model/functions/FieldArchive.h"

IMPLEMENT_SERIAL_CLASS(CWindowTimer, CData, 0)

CWindowTimer::CWindowTimer(const CWindowTimer* source) : CData(67, source, 0x4000) {
    if (source != nullptr) {
        CopyFrom(*source);
    }
}

std::unique_ptr<CData> CWindowTimer::Clone() const {
    return std::make_unique<CWindowTimer>(this);
}

CWindowTimer& CWindowTimer::CopyFrom(const CWindowTimer& other) {
    CData::CopyFrom(other);
    m_dwInterval = other.m_dwInterval;
    m_bAutoHide = other.m_bAutoHide;
    m_strScreenName = other.m_strScreenName;
    return *this;
}

void CWindowTimer::Serialize(CArchive& ar) {
    const uint32_t version = SerializeVersion(ar, 3);
    if (version == 3) {
        SerializeField(ar, m_dwInterval);
        SerializeInt32AsWord(ar, m_bAutoHide);
        SerializeField(ar, m_strScreenName);
    } else if (version == 1 || version == 2) {
        uint32_t dropped = 0;
        ar >> dropped >> m_dwInterval >> dropped;
        SerializeInt32AsWord(ar, m_bAutoHide);
        if (version == 2) {
            ar >> m_strScreenName;
        } else {
            m_strScreenName.clear();
        }
    }
    SerializeBase(ar);
}
