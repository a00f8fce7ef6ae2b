#pragma once

#include <cstdint>

#include "model/functions/FunctionClassMacros.h"

// Auxiliary Output: drives one output of a card or of the position.
class CAuxiliaryOutput : public CData {
    DECLARE_KEY_FUNCTION_CLASS(CAuxiliaryOutput)
    // 0 "Alternate Action", 1 "Momentary", 2 "Output On", 3 "Output Off",
    // 4 "Alternate with Headset".
    uint16_t m_wOutputType = 0;
    // Output index: 0 to 11 ("1" to "12"), 12 "Tel 1", 13 "Tel 2" on the position;
    // 0 to 5 on a card.
    uint16_t m_wIoPort = 0;
    // Reserved (archived as a DWORD); carried through copy and archive.
    int32_t m_nReserved = 0;
    // Reserved; carried through copy and archive.
    uint16_t m_wReserved = 1;
    // Interlock code, 0 to 65535.
    uint16_t m_wInterlockCode = 0;
};
