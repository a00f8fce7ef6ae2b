#pragma once

#include <cstdint>

#include "model/functions/FunctionClassMacros.h"

// Voter Control: applies its action to the voter cell pressed next.
class CVoterControl : public CData {
    DECLARE_KEY_FUNCTION_CLASS(CVoterControl)
    // 0 "Select", 1 "Disable", 2 "Normal".
    uint16_t m_wVoterType = 0;
};
