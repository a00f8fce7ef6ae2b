#include "runtime/keys/core/CMainFrameHost.h"

#include "runtime/core/app/CPositionRuntime.h"

CMainFrameHost* TheMainFrameHost() {
    return ThePositionRuntime().Service<CMainFrameHost>().Installed();
}

void InstallMainFrameHost(CMainFrameHost* calls) {
    ThePositionRuntime().Service<CMainFrameHost>().Install(calls);
}

void UpdateStatusBar(uint32_t pane, int count, intptr_t value) {
    if (CMainFrameHost* calls = TheMainFrameHost(); calls != nullptr) {
        calls->UpdateStatusBar(pane, count, value);
    }
}

void SetWaitCursor(bool on) {
    if (CMainFrameHost* calls = TheMainFrameHost(); calls != nullptr) {
        calls->SetWaitCursor(on);
    }
}

void SetMessagePaneText(std::string_view text) {
    if (CMainFrameHost* calls = TheMainFrameHost(); calls != nullptr) {
        calls->SetMessagePaneText(text);
    }
}

void ShowMainWindow(bool restored) {
    if (CMainFrameHost* calls = TheMainFrameHost(); calls != nullptr) {
        calls->ShowMainWindow(restored);
    }
}

std::filesystem::path CurrentGroupFilePath(std::string_view fileName) {
    CMainFrameHost* calls = TheMainFrameHost();
    return calls != nullptr ? calls->CurrentGroupFilePath(fileName) : std::filesystem::path();
}
