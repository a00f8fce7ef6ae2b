#include "model/functions/CSerialOutput.h"

namespace {

using T = CSerialOutput;

// Archive order; the layouts that hold each field.
const CField<T> kFields[] = {
    OwnField(&T::m_strOutput), OwnField(&T::m_wDataLength), OwnField(&T::m_wParity),
    OwnField(&T::m_wStopBits), OwnField(&T::m_wComPort),    OwnField(&T::m_wBaudRate),
};

}  // namespace

IMPLEMENT_KEY_FUNCTION_CLASS_MEMBERS(CSerialOutput, 52, 0x4000, kFields, UncheckedVersion(1))

void CSerialOutput::Serialize(CArchive& ar) {
    ExchangeVersion(ar, 1);
    Exchange(ar, m_strOutput);
    Exchange(ar, m_wDataLength);
    Exchange(ar, m_wParity);
    Exchange(ar, m_wStopBits);
    Exchange(ar, m_wComPort);
    Exchange(ar, m_wBaudRate);
    SerializeBase(ar);
}
