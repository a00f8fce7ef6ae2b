/*
 * Describes the own fields of CAlertMic in one table for the class macro. Unlike in CAlert, the
 * button operation carries no later layout number.
 */
#include "model/functions/CAlertMic.h"

namespace {

// Archive order; the layouts that hold each field.
const CField<CAlertMic> kAlertMicFields[] = {
    OwnField(&CAlertMic::m_nPreToneDelay),
    OwnField(&CAlertMic::m_fFirstToneFrequency),
    OwnField(&CAlertMic::m_fFirstToneDuration),
    OwnField(&CAlertMic::m_fSecondToneFrequency),
    OwnField(&CAlertMic::m_fSecondToneDuration),
    OwnField(&CAlertMic::m_nCycles),
    OwnField(&CAlertMic::m_fLevel),
    OwnField(&CAlertMic::m_nButtonOperation),
};

}  // namespace

// The version is not checked, so it cannot tell a changed layout apart.
IMPLEMENT_KEY_FUNCTION_CLASS(CAlertMic, 120, 0x0040, kAlertMicFields, UncheckedVersion(1))
