#pragma once

#include <cstdint>

#include "model/functions/FunctionClassMacros.h"

// All Mute key: mutes all channels by a level for a time.
// Block: DWORD 1 (not compared), float mute level, WORD duration, the aux
// speakers flag as a WORD, the CData block.
class CAllMute : public CData {
    DECLARE_KEY_FUNCTION_CLASS(CAllMute)

    float m_fMuteLevel = 0.0F;       // dBm, -60 to 0
    uint16_t m_wDuration = 0;        // seconds, 0 to 300
    int32_t m_nMuteAuxSpeakers = 0;  // flag
};
