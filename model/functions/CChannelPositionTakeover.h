#pragma once

#include <cstdint>

#include "model/CCardData.h"
#include "model/functions/FunctionClassMacros.h"

// Channel/Position Takeover key: takes over the bound channel from another
// position. The position is bound like a CData; no editor page sets it.
// Block: DWORD version 2, the position card block, WORD position binding
// kind, the CData block. Any other version holds neither field (exact
// versions), and the defaults stand.
class CChannelPositionTakeover : public CData {
    DECLARE_KEY_FUNCTION_CLASS(CChannelPositionTakeover)

    CCardData m_positionCard;  // when the position binding kind is a card kind
    uint16_t m_wPositionBindingKind = BIND_NOT_BOUND;
};
