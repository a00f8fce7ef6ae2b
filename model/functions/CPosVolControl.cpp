/*
 * Binds the position volume key's five settings to their archive order, so the order of the table
 * decides how a saved record is laid out.
 */
#include "model/functions/CPosVolControl.h"

namespace {

// Archive order; the layouts that hold each field.
const CField<CPosVolControl> kPosVolControlFields[] = {
    OwnField(&CPosVolControl::m_strPositionName), OwnField(&CPosVolControl::m_nDefaultSpeaker),
    OwnField(&CPosVolControl::m_dDefaultVolume),  OwnField(&CPosVolControl::m_dMinimumVolume),
    OwnField(&CPosVolControl::m_dMaximumVolume),
};

}  // namespace

IMPLEMENT_KEY_FUNCTION_CLASS(CPosVolControl, 114, 0x0040, kPosVolControlFields, UncheckedVersion(1))
