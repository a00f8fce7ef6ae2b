#pragma once

#include <cstdint>

#include "platform/CObject.h"

// One step of a custom tone sequence: one tone (both frequencies equal) or
// two tones at once, for a duration. The length of a custom sequence is the
// sum of its steps' durations.
//
// Block (22 bytes): DWORD version 1 (not compared on load), the four floats
// in declaration order, WORD duration.
class CEncoderToneStep : public CObject {
    DECLARE_SERIAL_CLASS(CEncoderToneStep)
public:
    // With a source, a copy of its five fields; without, all five are 0.
    explicit CEncoderToneStep(const CEncoderToneStep* source = nullptr);

    // Copies the five fields; nothing when `other` is this step.
    CEncoderToneStep& CopyFrom(const CEncoderToneStep& other);
    // True when any of the four floats (compared as numbers) or the duration
    // differs.
    bool DiffersFrom(const CEncoderToneStep& other) const;

    void Serialize(CArchive& ar) override;

    float m_fFrequency1 = 0.0f;  // Hz, 0 to 3200
    float m_fFrequency2 = 0.0f;  // Hz, 0 to 3200; equal to the first for a single tone
    float m_fLevel1 = 0.0f;      // dBm, -35 to 0
    float m_fLevel2 = 0.0f;      // dBm, -35 to 0
    uint16_t m_wDuration = 0;    // milliseconds, 0 to 60000
};
