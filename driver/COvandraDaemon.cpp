/*
 * Runs the driver and its socket server together. Start loads the driver, listens, then launches
 * the serving thread; Stop wakes that thread and joins it.
 */
#include "driver/COvandraDaemon.h"

#include "driver/CicDev.h"

#include <cstdio>
#include <future>

COvandraDaemon::COvandraDaemon(std::string socketPath, size_t rxQueueCapacity)
    : m_server(m_kernel, std::move(socketPath), rxQueueCapacity) {
    m_kernel.AttachCard(&m_card);
}

COvandraDaemon::~COvandraDaemon() {
    Stop();
}

bool COvandraDaemon::Start(std::string* error) {
    const NTSTATUS status = m_kernel.LoadDriver(DriverEntry);
    if (!NT_SUCCESS(status)) {
        char text[64];
        std::snprintf(text, sizeof(text), "driver load failed (status 0x%08X)", status);
        *error = text;
        return false;
    }
    if (!m_server.Listen(error)) {
        m_kernel.UnloadDriver();
        return false;
    }
    std::promise<CThreadScheduling> scheduled;
    std::future<CThreadScheduling> scheduling = scheduled.get_future();
    m_thread = std::thread([this, &scheduled] {
        scheduled.set_value(m_bRaiseScheduling ? CThreadScheduling::RaiseCallingThread()
                                               : CThreadScheduling{CThreadScheduling::EKind::inherited, 0});
        m_server.Run();
    });
    // Blocks until the new thread has reported its scheduling, so Scheduling() is already filled
    // in when Start returns true.
    m_scheduling = scheduling.get();
    return true;
}

void COvandraDaemon::Stop() {
    // Makes Stop harmless before Start or when repeated, as the destructor does after an explicit
    // Stop.
    if (m_thread.joinable()) {
        m_server.Stop();
        m_thread.join();
    }
}
