#pragma once

#include <array>
#include <cstdint>

#include "runtime/core/device/CFunctionHndlr.h"

// Starts and stops the position's ring tone on the local interface card. A
// ringing tone of priority 0 gives way to one of priority 1; a test tone
// plays whatever rings and only StopTestTone ends it. Main thread only.
class CToneGenerator : public CFunctionHndlr {
public:
    static constexpr int kToneCount = 12;
    static constexpr uint8_t kToneOpcode = 95;
    static constexpr uint8_t kToneOn = 0;
    static constexpr uint8_t kToneOff = 1;
    static constexpr uint16_t kTonePayload = 23;

    // One ring sound: the words of its packet, frequencies in Hz.
    struct Tone {
        uint16_t p0;
        uint16_t frequency1;
        uint16_t p2;
        uint16_t frequency2;
        uint16_t p4;
        std::array<uint16_t, 6> cadence;
    };
    static const std::array<Tone, kToneCount> kTones;

    // Plays the tone when none is on, or over a priority-0 tone when this one
    // has priority 1; otherwise (and for a tone outside 0..11) nothing.
    void StartTone(int tone, int priority, int volume);
    // Silences the ringing tone; a test tone keeps playing.
    void StopTone();
    int IsToneOn() const { return m_bOn; }
    void GetTone(int& tone, int& priority) const;
    // Plays a tone for the ring sound test, whatever is playing.
    void StartTestTone(int tone, int volume);
    void StopTestTone();

    // The level byte of a volume: 11 - volume for 0..10, else 11.
    static uint8_t LevelByte(int volume);
    // The tone volume 0..10 of a ring volume in percent (the position's
    // setting), to the nearest step; outside 0..100 the nearer end.
    static int VolumeOfPercent(int percent);

private:
    void SendTone(int tone, int volume);
    void SendToneOff();

    int m_bOn = 0;
    int m_nPriority = 0;
    int m_nTone = 0;
    int m_bTest = 0;
};
