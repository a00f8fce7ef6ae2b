#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "runtime/keys/phone/CPhoneKeyHost.h"

// Stands in for the background diagnostics thread's local dialer and the
// local control socket as the telephone keys reach them: keeps each call as
// "post 1047" (a thread message) or "mic 1" (the microphone mute event).
// Installed while it lives; none is installed after.
class CRecordingPhoneKeyHost : public CPhoneKeyHost {
public:
    CRecordingPhoneKeyHost() { InstallPhoneKeyHost(this); }
    ~CRecordingPhoneKeyHost() override { InstallPhoneKeyHost(nullptr); }
    CRecordingPhoneKeyHost(const CRecordingPhoneKeyHost&) = delete;
    CRecordingPhoneKeyHost& operator=(const CRecordingPhoneKeyHost&) = delete;

    void PostDiagnosticsMessage(uint32_t message) override {
        m_calls.push_back("post " + std::to_string(message));
    }
    void SendMicMuteState(int muted) override { m_calls.push_back("mic " + std::to_string(muted)); }

    std::vector<std::string> m_calls;
};
