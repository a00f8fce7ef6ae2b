/*
 * Drives the in-memory device from a repeating timer: each tick measures the time passed, plays
 * the outputs for that long and, while an input is open, delivers the matching number of samples.
 */
#include "runtime/core/audio/CPacedMemoryAudioDevice.h"

#include <algorithm>
#include <utility>

#include "platform/TickCount.h"

namespace {
// Sets only how often the timer fires; the amounts come from measured time, so a late tick catches
// up.
constexpr int kTickMilliseconds = 100;
}  // namespace

CPacedMemoryAudioDevice::CPacedMemoryAudioDevice() : m_lastTick(GetTickCount32()) {
    SetKeepPlayed(false);
    m_timer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&m_timer, &QTimer::timeout, [this] { Tick(); });
}

void CPacedMemoryAudioDevice::Start() {
    // Time between construction and this call is not played.
    m_lastTick = GetTickCount32();
    m_timer.start(kTickMilliseconds);
}

void CPacedMemoryAudioDevice::LoopInput(std::vector<int16_t> samples) {
    m_loop = std::move(samples);
}

void CPacedMemoryAudioDevice::Tick() {
    const uint32_t now = GetTickCount32();
    const uint32_t elapsed = TickDiff(m_lastTick, now);
    m_lastTick = now;
    PlayFor(elapsed);
    // The input clock runs while an input is open, so a loop starts at its
    // beginning when the recorder opens the input.
    if (OpenInputs() == 0) {
        m_inputMilliseconds = 0;
        m_inputFrames = 0;
        return;
    }
    const SAudioFormat format = LastInputFormat();
    m_inputMilliseconds += elapsed;
    // Computed from the running total, so rounding does not add up: at 11025 Hz, 1102 frames are
    // due after 100 ms and 2205 after 200 ms, which makes 1103 for the second tick.
    const uint64_t due = m_inputMilliseconds * static_cast<uint64_t>(std::max(format.sampleRate, 1)) / 1000;
    const size_t samples =
        static_cast<size_t>(due - m_inputFrames) * static_cast<size_t>(std::max(format.channels, 1));
    m_inputFrames = due;
    if (!m_loop.empty()) {
        // Whole loops are appended and the rest waits for the next tick: 1102 samples from a loop
        // of 300 take four rounds and leave 98.
        while (ScriptedInput() < samples) {
            ScriptInput(m_loop);
        }
    }
    DeliverInput(samples);
}
