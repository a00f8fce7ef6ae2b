#include "tests/rack/probe/CProbeMainFrame.h"

#include <string>
#include <utility>

#include "runtime/keys/udp/CUdpControlService.h"
#include "tests/rack/probe/CProbeReporter.h"

CProbeMainFrame::CProbeMainFrame(CProbeReporter& reporter)
    : m_reporter(reporter),
      m_targets(std::make_unique<CUdpControlService>()),
      m_dispatcher(*this, &reporter) {
    m_dispatcher.SetTargets(m_targets.get());
    InstallOperatorMessageSink(this);
}

CProbeMainFrame::~CProbeMainFrame() {
    InstallOperatorMessageSink(nullptr);
}

void CProbeMainFrame::PostNotification(uint32_t id, intptr_t param) {
    PostNotificationWithPayload(id, param, std::any{});
}

void CProbeMainFrame::PostNotificationWithPayload(uint32_t id, intptr_t param, std::any payload) {
    m_reporter.PostNotification(id, param);
    std::lock_guard guard(m_lock);
    m_pending.emplace_back(id, param, std::move(payload));
}

void CProbeMainFrame::ShowOperatorMessage(int code) {
    m_reporter.Report("operator message " + std::to_string(code));
}

void CProbeMainFrame::RunPending() {
    for (;;) {
        CNotification next;
        {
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
