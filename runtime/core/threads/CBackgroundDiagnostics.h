#pragma once

#include <cstdint>

// What the start-up code asks of the background diagnostics thread: to hold
// and resume its supervision of the cards while the system starts, to take
// a card that came back (thread message 1046 with the card's address) and
// to broadcast the diagnostic settings again; and what the statistics keys
// ask of it: to print the statistics (thread message 1038) or clear their
// periods (1039). This base does nothing (no
// background diagnostics yet, tests).
class CBackgroundDiagnostics {
public:
    // The thread message that tells the supervision a card is ready.
    static constexpr uint32_t kCardReadyMessage = 1046;

    virtual ~CBackgroundDiagnostics() = default;

    virtual void SuspendSupervision() {}
    virtual void ResumeSupervision() {}
    virtual void PostCardReady(uint16_t /*address*/) {}
    virtual void RequestSettingsBroadcast() {}
    virtual void PrintStatistics() {}
    virtual void ClearStatistics() {}
};
