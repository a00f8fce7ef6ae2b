/*
 * Each signal does one half of a file exchange with the target position and flips m_offered, so an
 * offer and a request to expand take turns. Both halves work out the path afresh from m_file,
 * falling back to the same archive under the root folder when it is empty, so the request names
 * the file that was offered.
 */
#include "tests/rack/probe/CProbeFileSend.h"

#include <string>

#include <QObject>

#include "model/CardOpcodes.h"
#include "platform/CRootFolder.h"
#include "platform/ConfigZip.h"
#include "runtime/core/device/CPacketSender.h"
#include "runtime/diag/bkgnd/CBkGndDiagAccess.h"
#include "tests/rack/probe/CProbeReporter.h"

namespace {

constexpr size_t kExpandPathSize = 128;

}  // namespace

CProbeFileSend::CProbeFileSend(CProbeReporter& reporter, CBkGndDiagAccess& diagnostics, uint16_t target,
                               std::filesystem::path file)
    : m_reporter(reporter),
      m_diagnostics(diagnostics),
      m_target(target),
      m_file(std::move(file)),
      m_window(std::make_unique<QObject>()) {}

CProbeFileSend::~CProbeFileSend() {
    // Runs before m_window is destroyed, so the diagnostics let go of the window while it still
    // exists.
    m_diagnostics.SetExchangeWindow(nullptr);
}

void CProbeFileSend::OnSignal() {
    if (!m_offered) {
        Offer();
    } else {
        AskToExpand();
    }
    m_offered = !m_offered;
}

void CProbeFileSend::Offer() {
    std::filesystem::path file = m_file;
    if (file.empty()) {
        file = CRootFolder::Get() / "PgmFiles.zip";
        m_reporter.Report("send built " + std::to_string(ZipConfig(file)));
    }
    m_diagnostics.StartFileSend(file, m_target, m_window.get());
    m_reporter.Report("send offer " + std::to_string(m_target));
}

void CProbeFileSend::AskToExpand() {
    // At most 127 bytes are kept: a 200-byte path fills indexes 0 to 126 and index 127 is not
    // written.
    const std::string path = (m_file.empty() ? CRootFolder::Get() / "PgmFiles.zip" : m_file)
                                 .string()
                                 .substr(0, kExpandPathSize - 1);
    CCardPacket packet =
        OwnCardPacket(m_target, CardOp::ExpandArchive, CardSub::ExpandArchive::Expand, kExpandPathSize);
    for (size_t i = 0; i < path.size(); ++i) {
        packet.PutByte(i, static_cast<uint8_t>(path[i]));
    }
    SendCardPacket(packet);
    m_reporter.Report("send expand");
}
