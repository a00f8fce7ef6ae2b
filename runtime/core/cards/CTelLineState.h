#pragma once

#include <cstdint>

// The state of one telephone line as its card keeps it for the line object:
// idle, on line or on hold, ringing, the position that has it, the radio
// channel it is patched to, its conference byte and the tick count of its
// last ringing report. Guarded by the owning card's lock.
struct CTelLineState {
    static constexpr uint8_t kIdle = 0;
    static constexpr uint8_t kOnLine = 1;
    static constexpr uint8_t kOnHold = 2;

    uint8_t m_byState = kIdle;
    int32_t m_nRinging = 0;
    uint16_t m_wOwner = 0;
    uint8_t m_byPatch = 0;
    uint16_t m_wPatchChannel = 0;
    uint8_t m_byConference = 0;
    uint16_t m_wLineWord = 0;  // further line word, only cleared and carried
    uint32_t m_dwRingTick = 0;

    // Back to an idle line whose last ringing was at `now`.
    void Reset(uint32_t now) {
        *this = CTelLineState{};
        m_dwRingTick = now;
    }
    // No state, ringing, conference or patch.
    bool IsIdle() const { return m_byState == 0 && m_nRinging == 0 && m_byConference == 0 && m_byPatch == 0; }
};
