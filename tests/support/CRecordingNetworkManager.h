#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "runtime/keys/server/CNetworkManagerDlg.h"

// A network server link, never bound, that keeps what it is given: for the
// tests of the datagrams' bytes. Each call lands in its own list as the
// whole datagram: `sent` for SendToServer, `callInfos` for SendCallInfo,
// `callRecordings` for SendCallRecording, so a test compares bytes. The
// link state is set by the test.
class CRecordingNetworkManager : public CNetworkManagerDlg {
public:
    CRecordingNetworkManager() : CNetworkManagerDlg(nullptr, LoopbackServer()) {}

    bool loggedIn = true;
    bool loggingDisk = false;
    std::string operatorName = "Unknown";
    std::string recordingFolder;

    std::vector<std::vector<uint8_t>> sent;
    std::vector<std::vector<uint8_t>> callInfos;
    std::vector<std::vector<uint8_t>> callRecordings;

    bool IsLoggedIn() const override { return loggedIn; }
    bool HasLoggingDisk() const override { return loggingDisk; }
    std::string GetOperatorName() const override { return operatorName; }
    std::string GetRecordingFolder() const override { return recordingFolder; }

    int SendToServer(std::span<const uint8_t> datagram) override {
        sent.emplace_back(datagram.begin(), datagram.end());
        return static_cast<int>(datagram.size());
    }
    void SendCallInfo(std::span<const uint8_t> datagram) override {
        callInfos.emplace_back(datagram.begin(), datagram.end());
    }
    int SendCallRecording(std::span<const uint8_t> datagram) override {
        callRecordings.emplace_back(datagram.begin(), datagram.end());
        return loggedIn && loggingDisk ? static_cast<int>(datagram.size()) : 0;
    }

    // The server at 127.0.0.1, port 10001.
    static SSettings LoopbackServer() {
        SSettings settings;
        settings.serverAddress = 0x7F000001;
        return settings;
    }

    // The types of the datagrams sent, in order.
    std::vector<int32_t> SentTypes() const {
        std::vector<int32_t> types;
        for (const auto& d : sent) {
            types.push_back(d.size() < 4 ? 0
                                         : static_cast<int32_t>(d[0] | d[1] << 8 | d[2] << 16 |
                                                                static_cast<uint32_t>(d[3]) << 24));
        }
        return types;
    }
};
