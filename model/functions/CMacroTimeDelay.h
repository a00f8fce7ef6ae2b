#pragma once

#include <cstdint>

#include "model/functions/FunctionClassMacros.h"

// Macro Time Delay key: a pause between the steps of a macro.
// Block: DWORD 1 (not compared), float delay, the CData block.
class CMacroTimeDelay : public CData {
    DECLARE_KEY_FUNCTION_CLASS(CMacroTimeDelay)

    // The delays the editor accepts, in seconds.
    static constexpr float kMinDelay = 1.0F;
    static constexpr float kMaxDelay = 60.0F;

    float m_fDelay = 1.0F;  // seconds, kMinDelay to kMaxDelay; a loaded one is brought within them
};
