#include "model/functions/CSerialCADInterface.h"

namespace {

using T = CSerialCADInterface;

// Archive order; the layouts that hold each field.
const CField<T> kFields[] = {
    OwnField(&T::m_wStringLength),
    OwnField(&T::m_wTimeout),
    OwnWordField(&T::m_bEchoCharacters),
    OwnField(&T::m_wDataLength),
    OwnField(&T::m_wParity),
    OwnField(&T::m_wStopBits),
    OwnField(&T::m_wComPort),
    OwnField(&T::m_wBaudRate),
    OwnField(&T::m_wReserved),
    OwnField(ObjectListField<&T::m_translations, NullEntries::kept>::kOps),
};

}  // namespace

IMPLEMENT_KEY_FUNCTION_CLASS(CSerialCADInterface, 51, 0x4000, kFields, UncheckedVersion(1))
