#include "model/functions/CAuxiliaryInput.h"

namespace {

using T = CAuxiliaryInput;

// Archive order; the layouts that hold each field.
const CField<T> kFields[] = {
    OwnField(&T::m_wInputType), OwnField(&T::m_wIoPort),    OwnField(&T::m_strScreenName),
    OwnField(&T::m_fAlarmTone), OwnField(&T::m_wAlarmWord),
};

}  // namespace

IMPLEMENT_KEY_FUNCTION_CLASS_MEMBERS(CAuxiliaryInput, 8, 0x244A, kFields, UncheckedVersion(1))

void CAuxiliaryInput::Serialize(CArchive& ar) {
    ExchangeVersion(ar, 1);
    Exchange(ar, m_wInputType);
    Exchange(ar, m_wIoPort);
    Exchange(ar, m_strScreenName);
    Exchange(ar, m_fAlarmTone);
    Exchange(ar, m_wAlarmWord);
    SerializeBase(ar);
}
