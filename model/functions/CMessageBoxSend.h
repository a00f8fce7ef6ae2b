#pragma once

#include <cstdint>
#include <string>

#include "model/functions/FunctionClassMacros.h"

// Message Box Send key: stores its text under its box id when pressed, and
// with cross indicate also sends it to the other positions.
// Block by version (exact versions; the CData block follows in every case):
//   3 (written): WORD box id, cross indicate as a WORD, message text;
//   2: box id and cross indicate (text set empty);
//   1: box id (cross indicate 0, text empty);
//   any other: none of them.
class CMessageBoxSend : public CData {
    DECLARE_KEY_FUNCTION_CLASS(CMessageBoxSend)

    uint16_t m_wBoxId = 1;         // 1 to 65000
    int32_t m_nCrossIndicate = 0;  // flag
    std::string m_strMessageText;
};
