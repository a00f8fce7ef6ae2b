#pragma once

#include "cicdev/DeviceIoProtocol.h"
#include "platform/CUniqueFd.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <span>
#include <string>

// The client end of the card device socket. Several threads issue requests
// on one connection (sends, one pending read); replies arrive in any order
// and each waiter takes its own by sequence number. Every waiter reads the
// socket itself, so an answer wakes the thread that waits for it directly
// (a send's answer does not pass through the thread waiting in a read);
// a reply one waiter reads for another is filed and the other is woken
// through its own thread's event descriptor.
class CCicDevConnection {
public:
    enum class EWait { reply, timeout, closed };

    CCicDevConnection() = default;
    ~CCicDevConnection();
    CCicDevConnection(const CCicDevConnection&) = delete;
    CCicDevConnection& operator=(const CCicDevConnection&) = delete;

    // Connects and waits for the daemon's answer to the open: success, or
    // the status that refused it (STATUS_NO_SUCH_DEVICE when nothing listens).
    NTSTATUS Connect(const std::string& path, std::chrono::milliseconds timeout);
    // Ends the connection: waiters return closed; the socket is closed once
    // no thread uses it.
    void Close();
    bool IsConnected();

    // Sends a request; its sequence number, or 0 when not connected.
    uint32_t Submit(uint32_t controlCode, std::span<const uint8_t> input, uint32_t outputLength);
    // Waits for the reply to a request, without limit when no timeout is given.
    // A reply due within microseconds is best polled for a short while
    // (`spin`) before the thread sleeps: a sleeping thread's wake-up costs
    // far more than the daemon takes to answer.
    EWait Await(uint32_t sequence, std::optional<std::chrono::milliseconds> timeout, CDeviceReply* reply,
                std::chrono::microseconds spin = std::chrono::microseconds::zero());
    // The reply to this request will not be awaited; it is dropped when it comes.
    void Forget(uint32_t sequence);

private:
    // Waits up to the given time (0: only looks) for the socket or a wake-up
    // of the waiter of this request, reading one reply when the socket has one.
    void ReadOne(std::unique_lock<std::mutex>& lock, int waitMs, uint32_t sequence);

    std::mutex m_lock;
    std::condition_variable m_signal;
    CUniqueFd m_fd;
    bool m_bClosed = true;
    int m_nReading = 0;                 // threads in ReadOne
    std::map<uint32_t, int> m_waiting;  // request -> event descriptor of the thread polling for it
    int m_nUsers = 0;
    uint32_t m_nNextSequence = 1;
    uint32_t m_nFirstSequence = 1;  // first sequence of the current connection
    std::map<uint32_t, CDeviceReply> m_replies;
    std::set<uint32_t> m_forgotten;
};
