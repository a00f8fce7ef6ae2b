#pragma once

#include <cstdint>

#include "model/functions/FunctionClassMacros.h"

// Audio Distribution key: distributes the selected or the unselected audio.
// Block: DWORD 1 (not compared), WORD distribution type, the CData block.
class CAudioDistribution : public CData {
    DECLARE_KEY_FUNCTION_CLASS(CAudioDistribution)

    uint16_t m_wDistributionType = 0;  // AudioDistributionTypeChoices
};
