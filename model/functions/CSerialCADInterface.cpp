/*
 * Ties the serial link settings and the translation list of the CAD key to one archive sequence.
 * The fixed-size settings come first and the variable-length list last, so a list of any length
 * leaves the positions of the settings unchanged.
 */
#include "model/functions/CSerialCADInterface.h"

namespace {

// Archive order; the layouts that hold each field.
const CField<CSerialCADInterface> kSerialCADInterfaceFields[] = {
    OwnField(&CSerialCADInterface::m_wStringLength),
    OwnField(&CSerialCADInterface::m_wTimeout),
    OwnWordField(&CSerialCADInterface::m_bEchoCharacters),
    OwnField(&CSerialCADInterface::m_wDataLength),
    OwnField(&CSerialCADInterface::m_wParity),
    OwnField(&CSerialCADInterface::m_wStopBits),
    OwnField(&CSerialCADInterface::m_wComPort),
    OwnField(&CSerialCADInterface::m_wBaudRate),
    OwnField(&CSerialCADInterface::m_wReserved),
    OwnField(ObjectListField<&CSerialCADInterface::m_translations, NullEntries::kept>::kOps),
};

}  // namespace

IMPLEMENT_KEY_FUNCTION_CLASS(CSerialCADInterface, 51, 0x4000, kSerialCADInterfaceFields, UncheckedVersion(1))
