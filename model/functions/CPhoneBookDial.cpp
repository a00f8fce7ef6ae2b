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

IMPLEMENT_KEY_FUNCTION_CLASS(CPhoneBookDial, 78, 0x0040, kFields, VersionThreshold(4))
