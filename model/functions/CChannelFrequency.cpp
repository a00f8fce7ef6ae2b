#include "model/functions/CChannelFrequency.h"

#include "model/functions/FunctionArchive.h"

IMPLEMENT_KEY_FUNCTION_CLASS(CChannelFrequency, 16, 0x10A2)

void CChannelFrequency::CopyOwnFields(const CChannelFrequency& other) {
    m_wFrequency = other.m_wFrequency;
    m_nAutoHide = other.m_nAutoHide;
}

void CChannelFrequency::Serialize(CArchive& ar) {
    const auto version = static_cast<int32_t>(ExchangeVersion(ar, 2));
    Exchange(ar, m_wFrequency);
    if (version >= 2) {
        Exchange(ar, m_nAutoHide);
    } else {
        m_nAutoHide = 0;
    }
    SerializeBase(ar);
}
