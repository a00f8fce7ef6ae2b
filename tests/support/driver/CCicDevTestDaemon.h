#pragma once

#include "driver/CCardFarSide.h"
#include "driver/COvandraDaemon.h"
#include "tests/support/CTempDir.h"

#include <cstdint>
#include <string>

// The driver daemon with the simulated card, serving on a socket in a fresh
// temporary folder; the test plays the card's far side. The serving thread
// keeps the test's scheduling unless raised is asked for: run real-time (as
// root), a serving thread spinning on a stall would starve the test's other
// threads on a small machine.
class CCicDevTestDaemon {
public:
    enum class EScheduling : uint8_t { leftAlone, raised };

    explicit CCicDevTestDaemon(size_t rxQueueCapacity = COvandraRxQueue::kDefaultCapacity,
                               EScheduling scheduling = EScheduling::leftAlone);
    ~CCicDevTestDaemon();
    CCicDevTestDaemon(const CCicDevTestDaemon&) = delete;
    CCicDevTestDaemon& operator=(const CCicDevTestDaemon&) = delete;

    bool Started() const { return m_bStarted; }
    const std::string& SocketPath() const { return m_strSocketPath; }
    CCardFarSide& FarSide() { return m_farSide; }
    CSimulatedCicCard& Card() { return m_daemon.Card(); }
    CUserKernel& Kernel() { return m_daemon.Kernel(); }
    COvandraDaemon& Daemon() { return m_daemon; }

private:
    CTempDir m_dir;
    std::string m_strSocketPath;
    COvandraDaemon m_daemon;
    CCardFarSide m_farSide;
    bool m_bStarted = false;
};
