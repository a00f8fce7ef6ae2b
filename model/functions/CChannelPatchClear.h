#pragma once

#include <cstdint>

#include "model/functions/FunctionClassMacros.h"

// Channel Patch Clear key: clears a patch group.
// Block: DWORD 1 (not compared), WORD patch group, the CData block.
class CChannelPatchClear : public CData {
    DECLARE_KEY_FUNCTION_CLASS(CChannelPatchClear)

    uint16_t m_wPatchGroup = 1;  // 1 to 64
};
