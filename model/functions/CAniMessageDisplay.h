#pragma once

#include <cstdint>

#include "model/functions/FunctionClassMacros.h"

// ANI Message Display key: shows the unit ids received on the bound radio
// channel, either as calls or as emergency messages, with the parts chosen
// by its flags (each 0 or 1).
// Block: DWORD 1 (not compared), the five flags as WORDs, the CData block.
class CAniMessageDisplay : public CData {
    DECLARE_KEY_FUNCTION_CLASS(CAniMessageDisplay)

    // 1 shows emergency messages, 0 calls (AniDisplayTypeChoices).
    int32_t m_nDisplayType = 0;
    int32_t m_nShowTime = 0;
    int32_t m_nShowDate = 0;
    int32_t m_nShowCallerId = 0;
    int32_t m_nShowGroup = 0;

    bool IsEmergencyDisplay() const { return m_nDisplayType == 1; }
};
