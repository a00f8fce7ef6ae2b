/*
 * Lists the own fields of CAlert in one table and hands it to the class macro. Entry order is the
 * archive order, so moving an entry changes the block format.
 */
#include "model/functions/CAlert.h"

namespace {

// Archive order; the layouts that hold each field.
const CField<CAlert> kAlertFields[] = {
    OwnWordField(&CAlert::m_bInhibitKeying),
    OwnField(&CAlert::m_fFirstToneFrequency),
    OwnField(&CAlert::m_fFirstToneDuration),
    OwnField(&CAlert::m_fSecondToneFrequency),
    OwnField(&CAlert::m_fSecondToneDuration),
    OwnField(&CAlert::m_wCycles),
    OwnField(&CAlert::m_fLevel),
    OwnField(&CAlert::m_wButtonOperation, 2),
};

}  // namespace

IMPLEMENT_KEY_FUNCTION_CLASS(CAlert, 1, 0x10A2, kAlertFields, ExactVersions(1, 2))
