#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/CUniqueFd.h"

class CRack;

// Runs a rack over sockets: each position's link is a connection to the
// rack socket of that position's card driver daemon (SOCK_SEQPACKET, one
// packet per message); a control socket (SOCK_SEQPACKET, one script line or
// several lines per message) and standard input take script lines while
// the rack runs. Each control message is answered "ok" or "error: REASON".
class CRackServer {
public:
    explicit CRackServer(CRack& rack);
    ~CRackServer();
    CRackServer(const CRackServer&) = delete;
    CRackServer& operator=(const CRackServer&) = delete;

    // Connects the next position (as added to the rack, in order) to a
    // daemon's rack socket, trying for up to `waitMs` while the socket does
    // not exist yet or refuses. False with a reason.
    bool ConnectPosition(const std::string& path, uint32_t waitMs, std::string* error);
    // Listens for control connections on a socket path.
    bool ListenControl(const std::string& path, std::string* error);
    // Takes script lines from standard input as they come.
    void ReadStandardInput() { m_bStdin = true; }

    // Serves until SIGINT or SIGTERM arrives (the caller blocks both) or
    // every position link is closed by its daemon. 0 on a normal end.
    int Run();

    // The rack's clock runs `speed` times faster than the real one (1 and
    // up), so a script's times match a position on a clock as fast.
    void SetSpeed(uint32_t speed);
    // The rack's time: milliseconds of the monotonic clock times the speed.
    uint64_t RackTimeMs() const;

    // Milliseconds of the monotonic clock.
    static uint64_t NowMs();

private:
    void SendTo(int position, const uint8_t* data, size_t size);
    void ServeControl(int fd);
    void ServeStdin();
    std::string RunLines(const std::string& text);

    CRack& m_rack;
    std::vector<CUniqueFd> m_links;  // by position
    CUniqueFd m_controlListen;
    std::string m_strControlPath;
    std::vector<CUniqueFd> m_controls;
    uint32_t m_nSpeed = 1;
    bool m_bStdin = false;
    std::string m_stdinPartial;
};
