#include "model/functions/CRecorder.h"

namespace {

using T = CRecorder;

// Archive order; the layouts that hold each field.
const CField<T> kFields[] = {
    OwnField(&T::m_wCommand),
    OwnField(&T::m_wComPort),
    OwnField(&T::m_wManufacturer),
};

}  // namespace

IMPLEMENT_KEY_FUNCTION_CLASS(CRecorder, 45, 0x4000, kFields, UncheckedVersion(1))
