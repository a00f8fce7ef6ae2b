#pragma once

#include <cstdint>

#include "model/functions/FunctionClassMacros.h"

// Recorder (External): sends one command to an external call recorder over a
// serial port of the PC.
class CRecorder : public CData {
    DECLARE_KEY_FUNCTION_CLASS(CRecorder)
    // The button's command; its texts depend on the manufacturer.
    uint16_t m_wCommand = 0;
    // 0 "COM1" to 3 "COM4".
    uint16_t m_wComPort = 0;
    // 0 "ATIS", 1 "EXACOM".
    uint16_t m_wManufacturer = 0;
};
