#include "runtime/keys/core/CMainFrameHost.h"

namespace {
CMainFrameHost* g_calls = nullptr;
}  // namespace

CMainFrameHost* TheMainFrameHost() {
    return g_calls;
}

void InstallMainFrameHost(CMainFrameHost* calls) {
    g_calls = calls;
}

void UpdateStatusBar(uint32_t pane, int count, intptr_t value) {
    if (g_calls != nullptr) {
        g_calls->UpdateStatusBar(pane, count, value);
    }
}

void SetWaitCursor(bool on) {
    if (g_calls != nullptr) {
        g_calls->SetWaitCursor(on);
    }
}

void SetMessagePaneText(std::string_view text) {
    if (g_calls != nullptr) {
        g_calls->SetMessagePaneText(text);
    }
}

void ShowMainWindow(bool restored) {
    if (g_calls != nullptr) {
        g_calls->ShowMainWindow(restored);
    }
}

std::filesystem::path CurrentGroupFilePath(std::string_view fileName) {
    return g_calls != nullptr ? g_calls->CurrentGroupFilePath(fileName) : std::filesystem::path();
}
