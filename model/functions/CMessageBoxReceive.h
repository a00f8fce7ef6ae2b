#pragma once

#include <cstdint>

#include "model/functions/FunctionClassMacros.h"

// Message Box Receive key: shows the text last stored under its box id.
// Block: DWORD 1 (not compared), WORD box id, the CData block.
class CMessageBoxReceive : public CData {
    DECLARE_KEY_FUNCTION_CLASS(CMessageBoxReceive)

    uint16_t m_wBoxId = 1;  // 1 to 65000
};
