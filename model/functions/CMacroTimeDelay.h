#pragma once

#include <cstdint>

#include "model/functions/FunctionClassMacros.h"

// Macro Time Delay key: a pause between the steps of a macro.
// Block: DWORD 1 (not compared), float delay, the CData block.
class CMacroTimeDelay : public CData {
    DECLARE_KEY_FUNCTION_CLASS(CMacroTimeDelay)

    float m_fDelay = 1.0F;  // seconds, 1 to 60
};
