#pragma once

#include "cicdev/CProcessorShareLimit.h"
#include "cicdev/DeviceSpinTime.h"
#include "driver/COvandraRxQueue.h"
#include "driver/CUserKernel.h"
#include "platform/CUniqueFd.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

// Serves the card device's three controls to one client at a time on a
// local SOCK_SEQPACKET socket. Each connection is one open of the device:
// the daemon answers it with the open's status (a second client is refused,
// the device being exclusive), passes every request but reads to the driver
// and sends the completion back. Reads are served from the daemon's receive
// queue, which drains the driver's ring as packets arrive. When the client
// goes away its waiting read is cancelled and its handle closed.
class COvandraServer {
public:
    COvandraServer(CUserKernel& kernel, std::string socketPath,
                   size_t rxQueueCapacity = COvandraRxQueue::kDefaultCapacity);
    ~COvandraServer();
    COvandraServer(const COvandraServer&) = delete;
    COvandraServer& operator=(const COvandraServer&) = delete;

    // Creates the socket (replacing a stale one) with owner and group access,
    // and the pipe by which Stop wakes Run.
    bool Listen(std::string* error);
    // Serves until Stop.
    void Run();
    // Thread-safe; Run returns soon after.
    void Stop();

    const std::string& SocketPath() const { return m_strSocketPath; }
    // Whether the serving thread sleeps until a request, a client or Stop
    // comes (it does not poll).
    bool Asleep() const { return m_bAsleep.load(); }
    // Whether a client read waits in the receive queue for a packet.
    bool ClientReadWaiting() const { return m_rxQueue.ReadWaiting(); }
    // How often a client asked for room to send (each after a send the
    // driver refused).
    uint64_t SendRoomWaits() const { return m_nRoomWaits.load(); }
    // How long the serving thread polls for the client's next request after
    // serving one before it sleeps (default from $VEXL_CICDEV_SPIN_US).
    void SetSpinTime(std::chrono::microseconds spin) {
        m_spin = std::clamp(spin, std::chrono::microseconds::zero(), kDeviceSpinLimit);
    }

    // How long a reply may wait for a client that does not read its socket
    // before the client is dropped (zero: without limit); for clients
    // accepted from now on.
    void SetReplyTimeout(std::chrono::microseconds timeout) { m_replyTimeout = timeout; }
    static constexpr std::chrono::microseconds kDefaultReplyTimeout = std::chrono::seconds(2);

    // One client's socket; replies come from several threads.
    class CConnection {
    public:
        // A reply that cannot be sent within `sendTimeout` cuts the client off.
        CConnection(CUniqueFd fd, std::chrono::microseconds sendTimeout);
        CConnection(const CConnection&) = delete;
        CConnection& operator=(const CConnection&) = delete;
        void Send(const std::vector<uint8_t>& message);
        void Close();
        int Fd() const { return m_fd.Get(); }

    private:
        std::mutex m_lock;
        CUniqueFd m_fd;
    };

private:
    void Accept();
    // Serves the client's requests, polling on for the spin time after each
    // one; false when the client has gone.
    bool ServeClient();
    // Serves one request; true when another is due within microseconds:
    // it was answered at once and was not a read (the reader asks again
    // only once it has handled the packets, or a packet has come).
    bool ServeRequest(size_t length);
    // Whether the serving thread may poll for the next request now. It runs
    // real-time: a client that keeps sending within the spin time would
    // keep it polling without a pause, and a real-time thread that has run
    // 950 ms of a second (the kernel's default bound) is stopped for the
    // other 50 ms, every request waiting meanwhile. Within each window it
    // polls only until it has had its share of the processor; after that
    // it sleeps until a request comes.
    bool SpinWithinShare();
    // Sleeps until the client's next request comes or the timeout passes.
    // The driver's stall after a send is slept through this way rather than
    // spent running: a real-time thread running through the stall of every
    // send of a stream would reach the kernel's bound as polling does. The
    // request that ends the sleep is still served only after the stall.
    void AwaitRequest(std::chrono::nanoseconds timeout);
    void DropClient();
    // The driver's receive errors and the receive queue's.
    CDeviceRxErrors RxErrors(CDeviceObject* device) const;
    // Answers the client's waits for room to send once the driver would
    // take a packet; they stay otherwise.
    void AnswerRoomWaiters();

    CUserKernel& m_kernel;
    std::string m_strSocketPath;
    std::atomic<std::chrono::microseconds> m_spin;
    std::atomic<std::chrono::microseconds> m_replyTimeout{kDefaultReplyTimeout};
    CUniqueFd m_listenFd;
    CUniqueFd m_wakeRead;
    CUniqueFd m_wakeWrite;
    std::shared_ptr<CConnection> m_client;
    std::shared_ptr<CFileObject> m_file;
    std::vector<uint8_t> m_request;  // the request being served
    std::atomic<bool> m_bAsleep{false};
    CProcessorShareLimit m_spinShare;  // bounds the serving thread's polling
    COvandraRxQueue m_rxQueue;         // what the client reads
    // The client's waits for room to send (their sequences). While any
    // waits, every interrupt served makes m_roomEvent readable, and the
    // serving thread looks at the driver's transmit state again.
    std::vector<uint32_t> m_roomWaiters;
    std::atomic<bool> m_bRoomWanted{false};
    std::atomic<uint64_t> m_nRoomWaits{0};
    CUniqueFd m_roomEvent;
};
