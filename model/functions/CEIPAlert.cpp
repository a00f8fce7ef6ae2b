#include "model/functions/CEIPAlert.h"

namespace {

// Archive order; the layouts that hold each field.
const CField<CEIPAlert> kEIPAlertFields[] = {
    OwnField(&CEIPAlert::m_fToneFrequency), OwnField(&CEIPAlert::m_fDuration),
    OwnField(&CEIPAlert::m_wInterval),      OwnField(&CEIPAlert::m_wRepetitions),
    OwnField(&CEIPAlert::m_fLevel),
};

}  // namespace

IMPLEMENT_KEY_FUNCTION_CLASS(CEIPAlert, 69, 0x10A2, kEIPAlertFields, UncheckedVersion(1))
