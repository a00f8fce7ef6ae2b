#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "model/functions/E911Choices.h"
#include "model/functions/FunctionClassMacros.h"

// Rings an E911 caller back, from the ANI display or from the call queue
// display, on a line of a phone line group after an optional prefix.
// Block (version 2): DWORD group, DWORD ring-back type, line group, dialing
// prefix, then the CData block; by threshold, version 1 or lower lacks the
// prefix (empty).
class CE911CallRingBack : public CData {
    DECLARE_KEY_FUNCTION_CLASS(CE911CallRingBack)

    int32_t m_nGroup = kDefaultE911Group;
    int32_t m_nRingBackType = E911_RING_BACK_FROM_ANI_DISPLAY;
    std::string m_strLineGroup;
    std::string m_strPrefix;
};
