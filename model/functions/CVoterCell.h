#pragma once

#include <cstdint>
#include <string>

#include "model/functions/FunctionClassMacros.h"

// Voter Cell: selects, disables or returns to normal one receiver input of a
// voting channel.
class CVoterCell : public CData {
    DECLARE_KEY_FUNCTION_CLASS(CVoterCell)
    // Receiver input 0 to 7, shown as "1" to "8".
    uint16_t m_wIoPort = 0;
    // 0 "Select", 1 "Disable", 2 "Normal".
    uint16_t m_wVoterType = 0;
    // Interlock code (free text).
    std::string m_strInterlockCode;
};
