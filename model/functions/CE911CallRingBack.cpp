#include "model/functions/CE911CallRingBack.h"

#include "model/functions/FunctionArchive.h"

IMPLEMENT_KEY_FUNCTION_CLASS(CE911CallRingBack, 131, 0x4000)

void CE911CallRingBack::CopyOwnFields(const CE911CallRingBack& other) {
    m_nGroup = other.m_nGroup;
    m_nRingBackType = other.m_nRingBackType;
    m_strLineGroup = other.m_strLineGroup;
    m_strPrefix = other.m_strPrefix;
}

void CE911CallRingBack::Serialize(CArchive& ar) {
    const auto version = static_cast<int32_t>(ExchangeVersion(ar, 2));
    if (ar.IsLoading()) {
        // Fields an older layout lacks get their defaults.
        CopyOwnFields(CE911CallRingBack());
    }
    Exchange(ar, m_nGroup);
    Exchange(ar, m_nRingBackType);
    Exchange(ar, m_strLineGroup);
    if (version >= 2) {
        Exchange(ar, m_strPrefix);
    }
    SerializeBase(ar);
}
