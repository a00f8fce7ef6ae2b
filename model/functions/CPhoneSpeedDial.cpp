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

IMPLEMENT_KEY_FUNCTION_CLASS(CPhoneSpeedDial, 107, 0x4000, kFields, VersionThreshold(3))
