#include "model/functions/CPhoneSpeedDial.h"

#include "model/functions/FunctionArchive.h"

IMPLEMENT_KEY_FUNCTION_CLASS(CPhoneSpeedDial, 107, 0x4000)

void CPhoneSpeedDial::CopyOwnFields(const CPhoneSpeedDial& other) {
    m_strNumber = other.m_strNumber;
    m_bPickupLine = other.m_bPickupLine;
    m_strLineGroup = other.m_strLineGroup;
    m_bFlashLine = other.m_bFlashLine;
}

void CPhoneSpeedDial::Serialize(CArchive& ar) {
    const auto version = static_cast<int32_t>(ExchangeVersion(ar, 3));
    if (ar.IsLoading()) {
        // Fields an older layout lacks get their defaults.
        CopyOwnFields(CPhoneSpeedDial());
    }
    Exchange(ar, m_strNumber);
    if (version >= 2) {
        Exchange(ar, m_bPickupLine);
        Exchange(ar, m_strLineGroup);
        Exchange(ar, m_bFlashLine);
    }
    if (version == 2) {
        SkipDWords(ar, 1);
    }
    SerializeBase(ar);
}
