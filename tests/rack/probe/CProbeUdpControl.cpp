/*
 * A socket service is driven through Qt's event loop from the caller's thread: Start reports the
 * bound port or the failure, and each RunPending call then runs the waiting events and turns any
 * growth of the read count into lines.
 */
#include "tests/rack/probe/CProbeUdpControl.h"

#include <string>

#include <QCoreApplication>

#include "runtime/keys/udp/CUdpControlService.h"
#include "tests/rack/probe/CProbeReporter.h"

CProbeUdpControl::CProbeUdpControl(CProbeReporter& reporter, uint16_t commandPort) : m_reporter(reporter) {
    // Qt allows one application object per process, so an existing one is used.
    if (QCoreApplication::instance() == nullptr) {
        m_app = std::make_unique<QCoreApplication>(m_argc, m_argv);
    }
    m_service = std::make_unique<CUdpControlService>(CUdpControlSocket::Ports{
        .command = commandPort, .events = static_cast<uint16_t>(commandPort != 0 ? commandPort + 1 : 0)});
}

// The service goes before the application object it uses.
CProbeUdpControl::~CProbeUdpControl() = default;

void CProbeUdpControl::Start() {
    m_service->CreateAndStart();
    const CUdpControlSocket* socket = m_service->Socket();
    if (socket == nullptr || !socket->IsCreated()) {
        m_reporter.Report("udp failed");
        return;
    }
    m_reporter.Report("udp port " + std::to_string(socket->LocalPort()));
}

void CProbeUdpControl::RunPending() {
    QCoreApplication::processEvents();
    const CUdpControlSocket* socket = m_service->Socket();
    const int read = socket != nullptr ? socket->GetReadCount() : 0;
    while (m_nReported < read) {
        m_reporter.Report("udp read " + std::to_string(++m_nReported));
    }
}
