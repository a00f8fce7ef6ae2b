/*
 * Maps the serial output key's text and port settings to one archive sequence; reordering the
 * table would make saved records load into the wrong fields.
 */
#include "model/functions/CSerialOutput.h"

namespace {

// Archive order; the layouts that hold each field.
const CField<CSerialOutput> kSerialOutputFields[] = {
    OwnField(&CSerialOutput::m_strOutput), OwnField(&CSerialOutput::m_wDataLength),
    OwnField(&CSerialOutput::m_wParity),   OwnField(&CSerialOutput::m_wStopBits),
    OwnField(&CSerialOutput::m_wComPort),  OwnField(&CSerialOutput::m_wBaudRate),
};

}  // namespace

IMPLEMENT_KEY_FUNCTION_CLASS(CSerialOutput, 52, 0x4000, kSerialOutputFields, UncheckedVersion(1))
