#pragma once

#include <cstdint>

#include "model/functions/FunctionClassMacros.h"

// Channel Frequency key: selects one frequency of the bound channel, or
// rotates through them.
// Block: DWORD version 2, WORD frequency, DWORD auto hide, the CData block.
// A stored version below 2 (by signed comparison) lacks the auto hide flag,
// which is then 0; a higher version reads as version 2.
class CChannelFrequency : public CData {
    DECLARE_KEY_FUNCTION_CLASS(CChannelFrequency)

    uint16_t m_wFrequency = 0;  // ChannelFrequencyChoices
    int32_t m_nAutoHide = 0;    // flag
};
