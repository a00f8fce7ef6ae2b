#pragma once

#include <cstdint>

#include "model/functions/FunctionClassMacros.h"

// Position Last Call key: the last intercom call to the position.
// Block: DWORD 1 (not compared), DWORD pop-up flag, the CData block.
class CPosLastCall : public CData {
    DECLARE_KEY_FUNCTION_CLASS(CPosLastCall)

    int32_t m_nPopUpOnNewCall = 0;  // flag
};
