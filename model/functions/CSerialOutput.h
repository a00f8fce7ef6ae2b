#pragma once

#include <cstdint>
#include <string>

#include "model/functions/FunctionClassMacros.h"

// Serial Output: writes a fixed character string to a serial port when the key
// is pressed.
class CSerialOutput : public CData {
    DECLARE_KEY_FUNCTION_CLASS(CSerialOutput)
    // The "Data" to send.
    std::string m_strOutput;
    // 0 "7 bits", 1 "8 bits".
    uint16_t m_wDataLength = 1;
    // 0 "None", 1 "Even", 2 "Odd".
    uint16_t m_wParity = 0;
    // 0 "1 bit", 1 "2 bits".
    uint16_t m_wStopBits = 0;
    // 0 to 3 "COM1" to "COM4", 4 "QEL".
    uint16_t m_wComPort = 0;
    // 0 "300", 1 "1200", 2 "4800", 3 "9600", 4 "19200".
    uint16_t m_wBaudRate = 0;
};
