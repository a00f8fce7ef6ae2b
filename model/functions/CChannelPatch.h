#pragma once

#include <cstdint>

#include "model/functions/FunctionClassMacros.h"

// Channel Patch key: patches the bound channel into a patch group.
// Block: DWORD 1 (not compared), WORD patch group, the CData block.
class CChannelPatch : public CData {
    DECLARE_KEY_FUNCTION_CLASS(CChannelPatch)

    uint16_t m_wPatchGroup = 1;  // 1 to 64
};
