#include "model/functions/CAlertMic.h"

namespace {

using T = CAlertMic;

// Archive order; the layouts that hold each field.
const CField<T> kFields[] = {
    OwnField(&T::m_nPreToneDelay),
    OwnField(&T::m_fFirstToneFrequency),
    OwnField(&T::m_fFirstToneDuration),
    OwnField(&T::m_fSecondToneFrequency),
    OwnField(&T::m_fSecondToneDuration),
    OwnField(&T::m_nCycles),
    OwnField(&T::m_fLevel),
    OwnField(&T::m_nButtonOperation),
};

}  // namespace

IMPLEMENT_KEY_FUNCTION_CLASS_MEMBERS(CAlertMic, 120, 0x0040, kFields, UncheckedVersion(1))

void CAlertMic::Serialize(CArchive& ar) {
    ExchangeVersion(ar, 1);
    Exchange(ar, m_nPreToneDelay);
    Exchange(ar, m_fFirstToneFrequency);
    Exchange(ar, m_fFirstToneDuration);
    Exchange(ar, m_fSecondToneFrequency);
    Exchange(ar, m_fSecondToneDuration);
    Exchange(ar, m_nCycles);
    Exchange(ar, m_fLevel);
    Exchange(ar, m_nButtonOperation);
    SerializeBase(ar);
}
