#include "model/functions/CAuxiliaryOutput.h"

namespace {

using T = CAuxiliaryOutput;

// Archive order; the layouts that hold each field.
const CField<T> kFields[] = {
    OwnField(&T::m_wOutputType), OwnField(&T::m_wIoPort),        OwnField(&T::m_nReserved),
    OwnField(&T::m_wReserved),   OwnField(&T::m_wInterlockCode),
};

}  // namespace

IMPLEMENT_KEY_FUNCTION_CLASS_MEMBERS(CAuxiliaryOutput, 9, 0x244A, kFields, UncheckedVersion(1))

void CAuxiliaryOutput::Serialize(CArchive& ar) {
    ExchangeVersion(ar, 1);
    Exchange(ar, m_wOutputType);
    Exchange(ar, m_wIoPort);
    Exchange(ar, m_nReserved);
    Exchange(ar, m_wReserved);
    Exchange(ar, m_wInterlockCode);
    SerializeBase(ar);
}
