#pragma once

#include "cicdev/CThreadScheduling.h"
#include "driver/COvandraServer.h"
#include "driver/CSimulatedCicCard.h"
#include "driver/CUserKernel.h"

#include <chrono>
#include <string>
#include <thread>

// The driver daemon: the driver loaded in the user kernel over the
// simulated card, served on a local socket from a thread of its own.
class COvandraDaemon {
public:
    explicit COvandraDaemon(std::string socketPath,
                            size_t rxQueueCapacity = COvandraRxQueue::kDefaultCapacity);
    ~COvandraDaemon();
    COvandraDaemon(const COvandraDaemon&) = delete;
    COvandraDaemon& operator=(const COvandraDaemon&) = delete;

    // Loads the driver and starts serving; false with a message on failure.
    // The serving thread is raised as CThreadScheduling says, unless
    // SetRaiseScheduling(false) came first.
    bool Start(std::string* error);
    void Stop();

    CSimulatedCicCard& Card() { return m_card; }
    CUserKernel& Kernel() { return m_kernel; }
    const std::string& SocketPath() const { return m_server.SocketPath(); }
    // Whether Start raises the serving thread (the default). Tests that run
    // beside other threads turn it off: a real-time thread spinning on a
    // stall would keep ordinary threads of the same processor waiting.
    void SetRaiseScheduling(bool raise) { m_bRaiseScheduling = raise; }
    // How the serving thread is scheduled, once started.
    const CThreadScheduling& Scheduling() const { return m_scheduling; }
    // Whether the serving thread sleeps until there is work (it does not poll).
    bool ServingThreadAsleep() const { return m_server.Asleep(); }
    // Whether a client read waits in the daemon for a packet.
    bool ClientReadWaiting() const { return m_server.ClientReadWaiting(); }
    // See COvandraServer::SendRoomWaits.
    uint64_t SendRoomWaits() const { return m_server.SendRoomWaits(); }
    // See COvandraServer::SetSpinTime.
    void SetSpinTime(std::chrono::microseconds spin) { m_server.SetSpinTime(spin); }
    // See COvandraServer::SetReplyTimeout.
    void SetReplyTimeout(std::chrono::microseconds timeout) { m_server.SetReplyTimeout(timeout); }

private:
    CSimulatedCicCard m_card;
    CUserKernel m_kernel;
    COvandraServer m_server;
    std::thread m_thread;
    CThreadScheduling m_scheduling;
    bool m_bRaiseScheduling = true;
};
