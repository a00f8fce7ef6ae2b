#include "model/functions/CAuxiliaryOutput.h"

namespace {

using T = CAuxiliaryOutput;

// Archive order; the layouts that hold each field.
const CField<T> kFields[] = {
    OwnField(&T::m_wOutputType), OwnField(&T::m_wIoPort),        OwnField(&T::m_nReserved),
    OwnField(&T::m_wReserved),   OwnField(&T::m_wInterlockCode),
};

}  // namespace

IMPLEMENT_KEY_FUNCTION_CLASS(CAuxiliaryOutput, 9, 0x244A, kFields, UncheckedVersion(1))
