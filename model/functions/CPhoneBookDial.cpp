#include "model/functions/CPhoneBookDial.h"

namespace {

using T = CPhoneBookDial;

// Archive order; the layouts that hold each field.
const CField<T> kFields[] = {
    OwnField(&T::m_nPhoneBook),
    OwnField(&T::m_strPrefix, 2),
    OwnField(&T::m_nDigitDuration, 2),
    OwnField(&T::m_nDigitGap, 2),
    OwnField(&T::m_fLevel, 2),
    OwnField(&T::m_bPickupLine, 3),
    OwnField(&T::m_strLineGroup, 3),
    OwnField(&T::m_bFlashLine, 3),
    RetiredField<T>(EFieldWidth::dword32, 3, 3),
};

}  // namespace

IMPLEMENT_KEY_FUNCTION_CLASS_MEMBERS(CPhoneBookDial, 78, 0x0040, kFields, VersionThreshold(4))

void CPhoneBookDial::Serialize(CArchive& ar) {
    const auto version = static_cast<int32_t>(ExchangeVersion(ar, 4));
    if (ar.IsLoading()) {
        // Fields an older layout lacks get their defaults.
        CopyFields<CPhoneBookDial>(*this, CPhoneBookDial(), OwnFields());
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
