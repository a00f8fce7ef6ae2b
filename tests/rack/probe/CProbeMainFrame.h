#pragma once

#include <any>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>

#include "model/RuntimeServices.h"
#include "runtime/core/app/CMainFrameHandlers.h"
#include "runtime/core/app/CNotification.h"
#include "runtime/core/app/CNotificationDispatcher.h"
#include "runtime/keys/core/COperatorMessageSink.h"

class CProbeReporter;
class CUdpControlService;

// The probe's stand-in for the position program's main window, for the keys
// the probe builds. Every notification posted to it, from any thread, goes
// on to the reporter at once and is queued; RunPending, on the main thread,
// hands the queued ones in order to the main frame's notification
// dispatcher, as the program's main window does: the keys hear them through
// the registries, and the assignment notifications reach the assignment
// operations through the control socket's service (which opens no socket
// here). Each operator message the keys show is reported as
// "operator message N". Installs itself as the operator message sink while
// it lives.
class CProbeMainFrame final : public CNotificationSink,
                              public CMainFrameHandlers,
                              public COperatorMessageSink {
public:
    explicit CProbeMainFrame(CProbeReporter& reporter);
    ~CProbeMainFrame() override;
    CProbeMainFrame(const CProbeMainFrame&) = delete;
    CProbeMainFrame& operator=(const CProbeMainFrame&) = delete;

    // Any thread.
    void PostNotification(uint32_t id, intptr_t param) override;
    void PostNotificationWithPayload(uint32_t id, intptr_t param, std::any payload) override;

    // Main thread.
    void ShowOperatorMessage(int code) override;
    // Dispatches what was posted since, in order (and what that posts).
    void RunPending();

private:
    CProbeReporter& m_reporter;
    // Held apart: its header brings in Qt, whose keywords the probe's
    // main program does not want.
    std::unique_ptr<CUdpControlService> m_targets;
    CNotificationDispatcher m_dispatcher;
    std::mutex m_lock;
    std::deque<CNotification> m_pending;  // under m_lock
};
