#include "tests/support/driver/CCicDevTestDaemon.h"

#include <gtest/gtest.h>

CCicDevTestDaemon::CCicDevTestDaemon(size_t rxQueueCapacity, EScheduling scheduling)
    : m_strSocketPath((m_dir / "cicdev").string()),
      m_daemon(m_strSocketPath, rxQueueCapacity),
      m_farSide(m_daemon.Card()) {
    // The simulated card sees a flag at once; no stall is needed.
    m_daemon.Kernel().SetStallEnabled(false);
    m_daemon.SetRaiseScheduling(scheduling == EScheduling::raised);
    std::string error;
    m_bStarted = m_daemon.Start(&error);
    EXPECT_TRUE(m_bStarted) << error;
}

CCicDevTestDaemon::~CCicDevTestDaemon() {
    m_daemon.Stop();
}
