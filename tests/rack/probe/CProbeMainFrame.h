#pragma once

#include <any>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>

#include "model/RuntimeServices.h"
#include "runtime/core/app/CDispatchFrameHost.h"
#include "runtime/core/app/CNotificationDispatcher.h"
#include "runtime/core/app/CPhoneNotifyHost.h"
#include "runtime/core/status/CNotification.h"
#include "runtime/keys/core/COperatorMessageHost.h"
#include "runtime/keys/frame/CPhoneCallHandlers.h"
#include "runtime/keys/frame/CPhoneStatusHandlers.h"

class CProbeReporter;
class CUdpControlService;

// The probe's stand-in for the position program's main window, for the keys
// the probe builds. Every notification posted to it, from any thread, goes
// on to the reporter at once and is queued; RunPending, on the main thread,
// hands the queued ones in order to the main frame's notification
// dispatcher, as the program's main window does: the keys hear them through
// the registries, the assignment notifications reach the assignment
// operations through the control socket's service (which opens no socket
// here), and the telephone notifications the main frame's telephone status
// and call handlers (with no recorder, server or printer). "Screens Ready"
// (1041) runs the given call. Each operator message the keys show is
// reported as
// "operator message N". Installs itself as the operator message sink while
// it lives.
class CProbeMainFrame final : public CNotificationHost,
                              public CDispatchFrameHost,
                              public CPhoneNotifyHost,
                              public COperatorMessageHost {
public:
    CProbeMainFrame(CProbeReporter& reporter, std::function<void()> onScreensReady);
    ~CProbeMainFrame() override;
    CProbeMainFrame(const CProbeMainFrame&) = delete;
    CProbeMainFrame& operator=(const CProbeMainFrame&) = delete;

    // The channel status handlers its dispatch reaches (talk delay, card
    // ready ...); none by default. Main thread only.
    void SetChannelStatusHost(CChannelStatusNotifyHost* host) {
        m_dispatcher.Register<CChannelStatusNotifyHost>(host);
    }

    // Any thread.
    void PostNotification(uint32_t id, intptr_t param) override;
    void PostNotificationWithPayload(uint32_t id, intptr_t param, std::any payload) override;

    // Main thread.
    void ShowOperatorMessage(int code) override;
    // Dispatches what was posted since, in order (and what that posts).
    void RunPending();

    // CDispatchFrameHost
    void OnScreensReady() override;
    // CPhoneNotifyHost (registered with the dispatcher)
    void OnPhoneStatus(uint32_t id, intptr_t param) override;
    void OnSetPhoneConferenceMode(intptr_t param) override;
    void OnQplFailure(intptr_t param) override;
    void OnAbandonedCall(intptr_t param) override;

private:
    CProbeReporter& m_reporter;
    // Held apart: its header brings in Qt, whose keywords the probe's
    // main program does not want.
    std::unique_ptr<CUdpControlService> m_targets;
    CNotificationDispatcher m_dispatcher;
    std::function<void()> m_onScreensReady;
    CPhoneStatusHost m_phoneParts;
    CPhoneCallHost m_callParts;
    CPhoneStatusHandlers m_phoneHandlers;
    CPhoneCallHandlers m_callHandlers;
    std::mutex m_lock;
    std::deque<CNotification> m_pending;  // under m_lock
};
