// The services between positions: the settings broadcast, the programming
// file status, the file transfer block by block, the expansion of a received
// archive and the remote restart.

#include "model/CardOpcodes.h"
#include "runtime/diag/bkgnd/CBkGndDiagProcessHndlr.h"

void CBkGndDiagProcessHndlr::RequestSettingsBroadcast() {
    std::lock_guard guard(m_settingsRequestLock);
    m_settingsRequested = true;
}

void CBkGndDiagProcessHndlr::BroadcastSettings() {}

void CBkGndDiagProcessHndlr::SetExchangeWindow(QObject* window) {
    std::lock_guard guard(m_windowLock);
    m_exchangeWindow = window;
}

void CBkGndDiagProcessHndlr::StartFileSend(const std::filesystem::path& /*path*/, uint16_t /*destination*/,
                                           QObject* /*window*/) {}

void CBkGndDiagProcessHndlr::ResetFileSend() {}

void CBkGndDiagProcessHndlr::CheckFileSendTimeout() {}

int CBkGndDiagProcessHndlr::GetFileSendState() const {
    std::lock_guard guard(m_windowLock);
    return m_sendState;
}

void CBkGndDiagProcessHndlr::OnProgramInfoRequest(uint16_t /*source*/) {}

void CBkGndDiagProcessHndlr::OnProgramInfo(Packet /*packet*/, uint16_t /*source*/) {}

void CBkGndDiagProcessHndlr::OnFileTransfer(Packet /*packet*/, uint16_t /*source*/) {}

void CBkGndDiagProcessHndlr::OnExpandArchive(Packet /*packet*/, uint16_t /*source*/) {}

void CBkGndDiagProcessHndlr::OnExpandResult(uint16_t /*source*/, bool /*expanded*/) {}

void CBkGndDiagProcessHndlr::OnRestartRequest(uint16_t source) {
    if (m_services.host != nullptr) {
        m_services.host->RequestProgramRestart(source);
    }
}

void CBkGndDiagProcessHndlr::OnRestartAcknowledged(uint16_t /*source*/) {}
