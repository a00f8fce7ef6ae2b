/*
 * Notifications posted from any thread are reported and put in a queue, which RunPending empties
 * on the main thread. The dispatcher then calls back into this object, which passes telephone
 * events to the two handler objects and the ready event to the caller's function.
 */
#include "tests/rack/probe/CProbeMainFrame.h"
#include "runtime/core/app/CPositionRuntime.h"

#include <string>
#include <utility>

#include "model/NotificationIds.h"
#include "runtime/keys/lines/CPhoneLineManager.h"
#include "runtime/keys/udp/CUdpControlService.h"
#include "tests/rack/probe/CProbeReporter.h"

// The position runtime must already exist, since the phone line manager is fetched from it here.
// The two hosts are declared ahead of the handlers built on them, so they are constructed first
// and destroyed last.
CProbeMainFrame::CProbeMainFrame(CProbeReporter& reporter, std::function<void()> onScreensReady)
    : m_reporter(reporter),
      m_targets(std::make_unique<CUdpControlService>()),
      m_dispatcher(*this, &reporter),
      m_onScreensReady(std::move(onScreensReady)),
      m_phoneHandlers(m_phoneParts, ThePositionRuntime().Part<CPhoneLineManager>()),
      m_callHandlers(m_callParts, ThePositionRuntime().Part<CPhoneLineManager>()) {
    m_dispatcher.SetTargets(m_targets.get());
    m_dispatcher.Register<CPhoneNotifyHost>(this);
    InstallOperatorMessageHost(this);
}

CProbeMainFrame::~CProbeMainFrame() {
    InstallOperatorMessageHost(nullptr);
}

void CProbeMainFrame::PostNotification(uint32_t id, intptr_t param) {
    PostNotificationWithPayload(id, param, std::any{});
}

void CProbeMainFrame::PostNotificationWithPayload(uint32_t id, intptr_t param, std::any payload) {
    // Written and queued under one lock: once a test has read the line, the
    // notification is queued ahead of whatever the test makes happen next.
    std::lock_guard guard(m_lock);
    m_reporter.PostNotification(id, param);
    m_pending.emplace_back(id, param, std::move(payload));
}

void CProbeMainFrame::ShowOperatorMessage(int code) {
    m_reporter.Report("operator message " + std::to_string(code));
}

void CProbeMainFrame::RunPending() {
    for (;;) {
        CNotification next;
        {
            // The lock covers only the removal. A handler may post again during OnCommand, and
            // posting takes this same non-recursive mutex. Such new entries are run by this same
            // loop, which ends only at an empty queue.
            std::lock_guard guard(m_lock);
            if (m_pending.empty()) {
                return;
            }
            next = std::move(m_pending.front());
            m_pending.pop_front();
        }
        m_dispatcher.OnCommand(next);
    }
}

void CProbeMainFrame::OnScreensReady() {
    // Calling an empty std::function would throw, so a frame made without a call ignores the
    // event.
    if (m_onScreensReady) {
        m_onScreensReady();
    }
}

void CProbeMainFrame::OnPhoneStatus(uint32_t id, intptr_t param) {
    // Line status belongs to the call handlers, which take no id; the other ids go to the status
    // handlers with theirs.
    if (id == NotifyId::PhoneLineStatus) {
        m_callHandlers.OnLineStatus(param);
        return;
    }
    m_phoneHandlers.OnPhoneStatus(id, param);
}

void CProbeMainFrame::OnSetPhoneConferenceMode(intptr_t param) {
    m_phoneHandlers.OnSetPhoneConferenceMode(param);
}

void CProbeMainFrame::OnQplFailure(intptr_t param) {
    m_phoneHandlers.OnQplFailure(param);
}

void CProbeMainFrame::OnAbandonedCall(intptr_t param) {
    m_callHandlers.OnAbandonedCall(param);
}
