/*
 * Describes the stored fields in archive order: a row's number is the lowest block version that
 * carries the field, and the closing retired row consumes a DWORD found in version 3 but not
 * written in version 4.
 */
#include "model/functions/CPhoneBookDial.h"

namespace {

// Archive order; the layouts that hold each field.
const CField<CPhoneBookDial> kPhoneBookDialFields[] = {
    OwnField(&CPhoneBookDial::m_nPhoneBook),
    OwnField(&CPhoneBookDial::m_strPrefix, 2),
    OwnField(&CPhoneBookDial::m_nDigitDuration, 2),
    OwnField(&CPhoneBookDial::m_nDigitGap, 2),
    OwnField(&CPhoneBookDial::m_fLevel, 2),
    OwnField(&CPhoneBookDial::m_bPickupLine, 3),
    OwnField(&CPhoneBookDial::m_strLineGroup, 3),
    OwnField(&CPhoneBookDial::m_bFlashLine, 3),
    RetiredField<CPhoneBookDial>(EFieldWidth::dword32, 3, 3),
};

}  // namespace

IMPLEMENT_KEY_FUNCTION_CLASS(CPhoneBookDial, 78, 0x0040, kPhoneBookDialFields, VersionThreshold(4))
