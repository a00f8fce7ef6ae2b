#include "model/functions/CAlert.h"

namespace {

using T = CAlert;

// Archive order; the layouts that hold each field.
const CField<T> kFields[] = {
    OwnWordField(&T::m_bInhibitKeying),
    OwnField(&T::m_fFirstToneFrequency),
    OwnField(&T::m_fFirstToneDuration),
    OwnField(&T::m_fSecondToneFrequency),
    OwnField(&T::m_fSecondToneDuration),
    OwnField(&T::m_wCycles),
    OwnField(&T::m_fLevel),
    OwnField(&T::m_wButtonOperation, 2),
};

}  // namespace

IMPLEMENT_KEY_FUNCTION_CLASS_MEMBERS(CAlert, 1, 0x10A2, kFields, ExactVersions(1, 2))

void CAlert::Serialize(CArchive& ar) {
    // Versions 1 and 2 only; any other reads none of the own fields.
    const uint32_t version = ExchangeVersion(ar, 2);
    if (version == 1 || version == 2) {
        ExchangeAsWord(ar, m_bInhibitKeying);
        Exchange(ar, m_fFirstToneFrequency);
        Exchange(ar, m_fFirstToneDuration);
        Exchange(ar, m_fSecondToneFrequency);
        Exchange(ar, m_fSecondToneDuration);
        Exchange(ar, m_wCycles);
        Exchange(ar, m_fLevel);
        if (version == 2) {
            Exchange(ar, m_wButtonOperation);
        } else {
            m_wButtonOperation = 0;
        }
    }
    SerializeBase(ar);
}
