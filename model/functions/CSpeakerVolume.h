#pragma once

#include <cstdint>

#include "model/functions/FunctionClassMacros.h"

// Speaker Volume key: sets the volume of one speaker of the position.
// Block: DWORD 1 (not compared), WORD speaker, the CData block.
class CSpeakerVolume : public CData {
    DECLARE_KEY_FUNCTION_CLASS(CSpeakerVolume)

    uint16_t m_wSpeaker = 0;  // SpeakerVolumeSpeakerChoices
};
