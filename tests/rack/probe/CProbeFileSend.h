#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>

class CBkGndDiagAccess;
class QObject;
class CProbeReporter;

// The programming file exchange of the probe's position, driven by signals
// as the transfer dialog drives it: the first press offers a file to the
// position whose PIC has card index `target` through the background
// diagnostics (without a file given, the configuration of the groups folder
// packed into "PgmFiles.zip" under the root first, "send built R" telling
// the packing's result), the next asks that position to expand the archive
// (195/0 with the file's path, "send expand"), and so on in turn. What the
// diagnostics tell of it comes as the probe's "window" lines.
class CProbeFileSend final {
public:
    CProbeFileSend(CProbeReporter& reporter, CBkGndDiagAccess& diagnostics, uint16_t target,
                   std::filesystem::path file);
    ~CProbeFileSend();
    CProbeFileSend(const CProbeFileSend&) = delete;
    CProbeFileSend& operator=(const CProbeFileSend&) = delete;

    // Main thread.
    void OnSignal();

private:
    void Offer();
    void AskToExpand();

    CProbeReporter& m_reporter;
    CBkGndDiagAccess& m_diagnostics;
    uint16_t m_target;
    std::filesystem::path m_file;
    bool m_offered = false;
    // Where the diagnostics address their news (the probe reports them).
    std::unique_ptr<QObject> m_window;
};
