#include "model/functions/CPhoneAnswer.h"

#include "model/functions/FunctionArchive.h"

IMPLEMENT_KEY_FUNCTION_CLASS(CPhoneAnswer, 125, 0x4000)

void CPhoneAnswer::CopyOwnFields(const CPhoneAnswer& other) {
    m_strLineGroup = other.m_strLineGroup;
    m_strScreenName = other.m_strScreenName;
}

void CPhoneAnswer::Serialize(CArchive& ar) {
    const auto version = static_cast<int32_t>(ExchangeVersion(ar, 2));
    if (ar.IsLoading()) {
        // Fields an older layout lacks get their defaults.
        CopyOwnFields(CPhoneAnswer());
    }
    Exchange(ar, m_strLineGroup);
    if (version >= 2) {
        Exchange(ar, m_strScreenName);
    }
    SerializeBase(ar);
}
