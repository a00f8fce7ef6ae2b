/*
 * Rows marked 2 are absent from a version 1 block, and the retired DWORD is consumed for version 2
 * alone, keeping the CData block behind it aligned.
 */
#include "model/functions/CPhoneSpeedDial.h"

namespace {

// Archive order; the layouts that hold each field.
const CField<CPhoneSpeedDial> kPhoneSpeedDialFields[] = {
    OwnField(&CPhoneSpeedDial::m_strNumber),
    OwnField(&CPhoneSpeedDial::m_bPickupLine, 2),
    OwnField(&CPhoneSpeedDial::m_strLineGroup, 2),
    OwnField(&CPhoneSpeedDial::m_bFlashLine, 2),
    RetiredField<CPhoneSpeedDial>(EFieldWidth::dword32, 2, 2),
};

}  // namespace

IMPLEMENT_KEY_FUNCTION_CLASS(CPhoneSpeedDial, 107, 0x4000, kPhoneSpeedDialFields, VersionThreshold(3))
