/*
 * Passes the key handlers' requests for status bar, wait cursor, message pane, window state and
 * group file paths to the main frame host kept as a service of the position runtime. Each call
 * looks the host up again, so an install or removal takes effect from the next call on. Nothing is
 * queued while no host is installed.
 */
#include "runtime/keys/core/CMainFrameHost.h"

#include "runtime/core/app/CPositionRuntime.h"

namespace {
CMainFrameHost* InstalledCalls() {
    return ThePositionRuntime().Service<CMainFrameHost>().Installed();
}
}  // namespace

void InstallMainFrameHost(CMainFrameHost* calls) {
    ThePositionRuntime().Service<CMainFrameHost>().Install(calls);
}

void UpdateStatusBar(uint32_t pane, int count, intptr_t value) {
    if (CMainFrameHost* calls = InstalledCalls(); calls != nullptr) {
        calls->UpdateStatusBar(pane, count, value);
    }
}

void SetWaitCursor(bool on) {
    if (CMainFrameHost* calls = InstalledCalls(); calls != nullptr) {
        calls->SetWaitCursor(on);
    }
}

void SetMessagePaneText(std::string_view text) {
    if (CMainFrameHost* calls = InstalledCalls(); calls != nullptr) {
        calls->SetMessagePaneText(text);
    }
}

void ShowMainWindow(bool restored) {
    if (CMainFrameHost* calls = InstalledCalls(); calls != nullptr) {
        calls->ShowMainWindow(restored);
    }
}

// An empty answer has two possible causes, no host or no open group, and the caller cannot tell
// them apart.
std::filesystem::path CurrentGroupFilePath(std::string_view fileName) {
    CMainFrameHost* calls = InstalledCalls();
    return calls != nullptr ? calls->CurrentGroupFilePath(fileName) : std::filesystem::path();
}
