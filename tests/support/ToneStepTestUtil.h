#pragma once

#include <cstdint>
#include <memory>

#include "model/functions/CEncoderToneStep.h"

// One tone step of a custom paging format: two tones, their levels and the
// step's duration.
inline std::unique_ptr<CEncoderToneStep> ToneStep(float hz1, float hz2, float level1, float level2,
                                                  uint16_t ms) {
    auto step = std::make_unique<CEncoderToneStep>();
    step->m_fFrequency1 = hz1;
    step->m_fFrequency2 = hz2;
    step->m_fLevel1 = level1;
    step->m_fLevel2 = level2;
    step->m_wDuration = ms;
    return step;
}
