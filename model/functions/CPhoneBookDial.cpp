#include "model/functions/CPhoneBookDial.h"

#include "model/functions/FunctionArchive.h"

IMPLEMENT_KEY_FUNCTION_CLASS(CPhoneBookDial, 78, 0x0040)

void CPhoneBookDial::CopyOwnFields(const CPhoneBookDial& other) {
    m_nPhoneBook = other.m_nPhoneBook;
    m_strPrefix = other.m_strPrefix;
    m_nDigitDuration = other.m_nDigitDuration;
    m_nDigitGap = other.m_nDigitGap;
    m_fLevel = other.m_fLevel;
    m_bPickupLine = other.m_bPickupLine;
    m_strLineGroup = other.m_strLineGroup;
    m_bFlashLine = other.m_bFlashLine;
}

void CPhoneBookDial::Serialize(CArchive& ar) {
    const auto version = static_cast<int32_t>(ExchangeVersion(ar, 4));
    if (ar.IsLoading()) {
        // Fields an older layout lacks get their defaults.
        CopyOwnFields(CPhoneBookDial());
    }
    Exchange(ar, m_nPhoneBook);
    if (version >= 2) {
        Exchange(ar, m_strPrefix);
        Exchange(ar, m_nDigitDuration);
        Exchange(ar, m_nDigitGap);
        Exchange(ar, m_fLevel);
    }
    if (version >= 3) {
        Exchange(ar, m_bPickupLine);
        Exchange(ar, m_strLineGroup);
        Exchange(ar, m_bFlashLine);
    }
    if (version == 3) {
        SkipDWords(ar, 1);
    }
    SerializeBase(ar);
}
