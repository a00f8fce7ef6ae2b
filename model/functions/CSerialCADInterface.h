#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "model/functions/CSerialCADMacro.h"
#include "model/functions/FunctionClassMacros.h"

// Serial CAD Interface: a serial link from a computer-aided dispatch system.
// Each character string received that matches an entry of the translation
// list runs that entry's key function.
//
// Block: DWORD 1, the nine WORDs below in order, the translation list as an
// object array (count, then one object record per entry; null entries
// allowed), then the CData block.
class CSerialCADInterface : public CData {
    DECLARE_KEY_FUNCTION_CLASS(CSerialCADInterface)
    // The COM port value that is the PIC card's QEL CAD link, not a COM port.
    static constexpr int kQelPort = 4;

    // Characters per received string, 1 to 99.
    uint16_t m_wStringLength = 1;
    // Time-out in seconds, 0 to 60.
    uint16_t m_wTimeout = 0;
    // Echo received characters (flag, archived as a WORD).
    int32_t m_bEchoCharacters = 0;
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
    // Reserved; carried through copy and archive.
    uint16_t m_wReserved = 0;
    // The translation list, in order; an entry may be null.
    std::vector<std::unique_ptr<CSerialCADMacro>> m_translations;
};
