#pragma once

#include <QTimer>
#include <cstdint>
#include <vector>

#include "runtime/core/audio/CMemoryAudioDevice.h"

// The in-memory sound card run on the clock, for a position without a sound
// card: its outputs play and its inputs hear in real time, so the recorder
// records and plays back as it would on a card. The inputs hear silence, or
// a loop of samples given to them (a demonstration, or a test of a whole
// position). Main thread only: once started, its timer runs the card every
// 100 ms.
class CPacedMemoryAudioDevice final : public CMemoryAudioDevice {
public:
    CPacedMemoryAudioDevice();

    // Starts the timer (it needs the program's event loop).
    void Start();
    // The inputs hear `samples` (interleaved by channel) over and over.
    void LoopInput(std::vector<int16_t> samples);
    // Runs the card from its last run up to now (the timer calls it).
    void Tick();

private:
    QTimer m_timer;
    uint32_t m_lastTick;
    uint64_t m_inputMilliseconds = 0;  // since the first input opened
    uint64_t m_inputFrames = 0;        // heard since then
    std::vector<int16_t> m_loop;
};
