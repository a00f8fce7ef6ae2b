/*
 * Describes the burst tone block as one table for several layouts: layout 1 opens with a text that
 * is no longer kept, layout 2 has the frequency alone, and layout 3 adds the name and auto hide.
 */
#include "model/functions/CBurstToneKey.h"

#include "model/functions/BurstToneLayout.h"

namespace {

// Archive order; the layouts that hold each field.
const CField<CBurstToneKey> kBurstToneKeyFields[] = {
    RetiredField<CBurstToneKey>(EFieldWidth::text, 1, 1),
    OwnField(&CBurstToneKey::m_fBurstFrequency),
    OwnField(&CBurstToneKey::m_strBurstName, 3),
    OwnField(&CBurstToneKey::m_bAutoHide, 3),
};

}  // namespace

IMPLEMENT_KEY_FUNCTION_CLASS(CBurstToneKey, 11, 0x1002, kBurstToneKeyFields,
                             CustomVersionRule(3, BurstToneLayout))
