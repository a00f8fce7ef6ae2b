#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

class CNetworkManagerDlg;
class CPhoneLine;
class CToneGenerator;

// What the telephone line controller asks of program parts outside the key
// handlers: the local control socket's line events, the network server
// link, the call records and the ring tone generator. The position program
// installs its answer; until then (and in tests that install none) every
// call goes nowhere and there is no tone generator. Main thread only.
class CPhoneLineHost {
public:
    virtual ~CPhoneLineHost() = default;

    // Local control events: a line went idle (0) or on hold (1) here.
    virtual void SendLineState(std::string_view /*line*/, int /*value*/) {}
    // A line was answered by the position at the address.
    virtual void SendLineAnswered(uint16_t /*position*/, std::string_view /*line*/) {}
    // A line stopped ringing.
    virtual void SendRingingStopped(std::string_view /*line*/) {}
    // The ALI data of an E911 call, and its details (the ALI text with its
    // check byte, the two ANI numbers and the line's name).
    virtual void SendCallInfo(std::string_view /*data*/) {}
    virtual void SendCallDetails(std::string_view /*text*/, std::string_view /*firstAni*/,
                                 std::string_view /*secondAni*/, std::string_view /*line*/) {}
    // The line's status goes to the network server (when logged in and
    // master of the system).
    virtual void SendLineStatusToServer(CPhoneLine& /*line*/) {}
    // The call record of a call that this position put on hold or
    // released goes to the network server.
    virtual void SendCallDataToServer(CPhoneLine& /*line*/) {}
    // The main frame's network server link; null when there is none.
    virtual CNetworkManagerDlg* GetNetworkLink() { return nullptr; }
    // The folder under which the server's recording folder must lie to be
    // used (where the server's share is mounted); empty: none, recordings
    // stay local.
    virtual std::filesystem::path GetRecordingMountRoot() { return {}; }
    // The operator logged on at this position; empty when nobody is.
    virtual std::string GetOperatorName() { return {}; }
    // The position's ring tone generator; null when there is none.
    virtual CToneGenerator* GetToneGenerator() { return nullptr; }
    // The ring level of the own position card; 0 when there is none.
    virtual int GetRingLevel() { return 0; }
};
