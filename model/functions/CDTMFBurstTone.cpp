/*
 * Describes the DTMF burst block as one table for several layouts: a layout 1 block gives a
 * dropped text and then the digits, while the name and auto hide are read from layout 3 on.
 */
#include "model/functions/CDTMFBurstTone.h"

#include "model/functions/BurstToneLayout.h"

namespace {

// Archive order; the layouts that hold each field.
const CField<CDTMFBurstTone> kDTMFBurstToneFields[] = {
    RetiredField<CDTMFBurstTone>(EFieldWidth::text, 1, 1),
    OwnField(&CDTMFBurstTone::m_strBurstDigits),
    OwnField(&CDTMFBurstTone::m_strBurstName, 3),
    OwnField(&CDTMFBurstTone::m_bAutoHide, 3),
};

}  // namespace

IMPLEMENT_KEY_FUNCTION_CLASS(CDTMFBurstTone, 22, 0x1002, kDTMFBurstToneFields,
                             CustomVersionRule(3, BurstToneLayout))
