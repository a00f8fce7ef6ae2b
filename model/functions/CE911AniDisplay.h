#pragma once

#include <cstdint>
#include <memory>

#include "model/functions/E911Choices.h"
#include "model/functions/FunctionClassMacros.h"

// Shows the ANI (calling number) of a group's E911 call, in 20 digits when
// the flag is set. Block (version 1, version ignored on load): DWORD group,
// DWORD 20-digit flag, then the CData block.
class CE911AniDisplay : public CData {
    DECLARE_KEY_FUNCTION_CLASS(CE911AniDisplay)

    int32_t m_nGroup = kDefaultE911Group;
    int32_t m_b20Digit = 0;
};
