#pragma once

#include <cstdint>
#include <span>
#include <string>

// The network server link as the main frame and the key handlers use it:
// the datagrams they build go out through it, call summaries and call
// records fall back to local files while it cannot take them. The main
// frame owns the one link when network operations are enabled; a handler
// that is given none behaves as with no link at all. Main thread only.
class CNetworkManagerDlg {
public:
    virtual ~CNetworkManagerDlg() = default;

    // 1 after the server's login answer, until the link is lost.
    virtual bool IsLoggedIn() const = 0;
    // The server keeps the call recordings on a logging disk.
    virtual bool HasLoggingDisk() const = 0;
    // The operator logged on at this position, or "Unknown" when none.
    virtual std::string GetOperatorName() const = 0;
    // The folder the server keeps the call recordings in, as this position
    // reaches it; empty when the server named none.
    virtual std::string GetRecordingFolder() const { return {}; }

    // Sends one whole datagram (header included) to the server; the
    // socket's result, which callers do not report.
    virtual int SendToServer(std::span<const uint8_t> datagram) = 0;
    // A 44-byte call summary (type 9): sent when logged in, else appended
    // to the local call summary file for the next login's upload.
    virtual void SendCallInfo(std::span<const uint8_t> datagram) = 0;
    // A call record (type 8): sent when logged in and the server has a
    // logging disk, else kept in the local record file; 0 when kept.
    virtual int SendCallRecording(std::span<const uint8_t> datagram) = 0;
};
