#include "model/functions/CSerialOutput.h"

namespace {

using T = CSerialOutput;

// Archive order; the layouts that hold each field.
const CField<T> kFields[] = {
    OwnField(&T::m_strOutput), OwnField(&T::m_wDataLength), OwnField(&T::m_wParity),
    OwnField(&T::m_wStopBits), OwnField(&T::m_wComPort),    OwnField(&T::m_wBaudRate),
};

}  // namespace

IMPLEMENT_KEY_FUNCTION_CLASS(CSerialOutput, 52, 0x4000, kFields, UncheckedVersion(1))
