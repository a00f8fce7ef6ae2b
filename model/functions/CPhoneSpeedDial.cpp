#include "model/functions/CPhoneSpeedDial.h"

namespace {

using T = CPhoneSpeedDial;

// Archive order; the layouts that hold each field.
const CField<T> kFields[] = {
    OwnField(&T::m_strNumber),
    OwnField(&T::m_bPickupLine, 2),
    OwnField(&T::m_strLineGroup, 2),
    OwnField(&T::m_bFlashLine, 2),
    RetiredField<T>(EFieldWidth::dword32, 2, 2),
};

}  // namespace

IMPLEMENT_KEY_FUNCTION_CLASS_MEMBERS(CPhoneSpeedDial, 107, 0x4000, kFields, VersionThreshold(3))

void CPhoneSpeedDial::Serialize(CArchive& ar) {
    const auto version = static_cast<int32_t>(ExchangeVersion(ar, 3));
    if (ar.IsLoading()) {
        // Fields an older layout lacks get their defaults.
        CopyFields<CPhoneSpeedDial>(*this, CPhoneSpeedDial(), OwnFields());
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
