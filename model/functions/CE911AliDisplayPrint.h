#pragma once

#include <cstdint>
#include <memory>

#include "model/functions/E911Choices.h"
#include "model/functions/FunctionClassMacros.h"

// Prints the ALI record of a group's E911 call, asking first for a message
// when the flag is set. Block (version 2): DWORD group, DWORD prompt flag,
// then the CData block; by threshold, version 1 or lower holds the group only.
class CE911AliDisplayPrint : public CData {
    DECLARE_KEY_FUNCTION_CLASS(CE911AliDisplayPrint)

    int32_t m_nGroup = kDefaultE911Group;
    int32_t m_bPromptMessage = 0;
};
