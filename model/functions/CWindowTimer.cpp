#include "model/functions/CWindowTimer.h"

#include "model/functions/FunctionArchive.h"

IMPLEMENT_KEY_FUNCTION_CLASS(CWindowTimer, 67, 0x4000)

void CWindowTimer::CopyOwnFields(const CWindowTimer& other) {
    m_dwInterval = other.m_dwInterval;
    m_bAutoHide = other.m_bAutoHide;
    m_strScreenName = other.m_strScreenName;
}

void CWindowTimer::Serialize(CArchive& ar) {
    const uint32_t version = ExchangeVersion(ar, 3);
    if (version == 3) {
        Exchange(ar, m_dwInterval);
        ExchangeAsWord(ar, m_bAutoHide);
        Exchange(ar, m_strScreenName);
    } else if (version == 1 || version == 2) {
        uint32_t dropped = 0;
        ar >> dropped >> m_dwInterval >> dropped;
        ExchangeAsWord(ar, m_bAutoHide);
        if (version == 2) {
            ar >> m_strScreenName;
        } else {
            m_strScreenName.clear();
        }
    }
    SerializeBase(ar);
}
