#pragma once

#include <cstdint>

#include "model/functions/FunctionClassMacros.h"

// Position Intercom Select key: opens the dialog that selects a position
// for intercom, at the screen position it holds.
// Block: DWORD 1 (not compared), DWORD x, DWORD y, the CData block.
class CPosIcSelect : public CData {
    DECLARE_KEY_FUNCTION_CLASS(CPosIcSelect)

    int32_t m_nDialogX = 400;  // 0 to 1024
    int32_t m_nDialogY = 500;  // 0 to 768
};
