#include "model/functions/CAuxiliaryInput.h"

namespace {

using T = CAuxiliaryInput;

// Archive order; the layouts that hold each field.
const CField<T> kFields[] = {
    OwnField(&T::m_wInputType), OwnField(&T::m_wIoPort),    OwnField(&T::m_strScreenName),
    OwnField(&T::m_fAlarmTone), OwnField(&T::m_wAlarmWord),
};

}  // namespace

IMPLEMENT_KEY_FUNCTION_CLASS(CAuxiliaryInput, 8, 0x244A, kFields, UncheckedVersion(1))
