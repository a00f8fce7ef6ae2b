#pragma once

#include <cstdint>

// What the telephone keys ask of program parts outside the key handlers:
// the background diagnostics thread that runs the local DTMF dialer
// (thread messages 1047 start and 1048 end) and the local control
// socket's microphone mute event. The program installs its own; until
// then (and in tests that install none) the calls go nowhere.
// Main thread only.
class CPhoneKeyHost {
public:
    // Thread messages to the background diagnostics thread.
    static constexpr uint32_t kLocalDialStart = 1047;
    static constexpr uint32_t kLocalDialEnd = 1048;

    virtual ~CPhoneKeyHost() = default;

    virtual void PostDiagnosticsMessage(uint32_t /*message*/) {}
    // The local control event: the position microphone muted (1) or not (0).
    virtual void SendMicMuteState(int /*muted*/) {}
};

// Installs (or removes, with null) it; the caller keeps ownership and
// removes it before it goes.
void InstallPhoneKeyHost(CPhoneKeyHost* host);
