#pragma once

#include <cstdint>

#include "model/functions/FunctionClassMacros.h"

// EFJ Break In: breaks into a patch group.
class CEFJBreakIn : public CData {
    DECLARE_KEY_FUNCTION_CLASS(CEFJBreakIn)
    // "Patch Group Number", 1 to 64.
    uint16_t m_wPatchGroup = 1;
};
