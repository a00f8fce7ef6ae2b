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

IMPLEMENT_KEY_FUNCTION_CLASS_MEMBERS(CSerialCADInterface, 51, 0x4000, kFields, UncheckedVersion(1))

void CSerialCADInterface::Serialize(CArchive& ar) {
    ExchangeVersion(ar, 1);
    Exchange(ar, m_wStringLength);
    Exchange(ar, m_wTimeout);
    ExchangeAsWord(ar, m_bEchoCharacters);
    Exchange(ar, m_wDataLength);
    Exchange(ar, m_wParity);
    Exchange(ar, m_wStopBits);
    Exchange(ar, m_wComPort);
    Exchange(ar, m_wBaudRate);
    Exchange(ar, m_wReserved);
    if (ar.IsStoring()) {
        WriteObjectList(ar, m_translations);
    } else {
        // Every entry is checked to be a translation entry, so that nothing
        // of another class is ever taken for one; the list read replaces the
        // one held only once it is complete.
        m_translations = ReadObjectList<CSerialCADMacro>(ar, NullEntries::kept);
    }
    SerializeBase(ar);
}
