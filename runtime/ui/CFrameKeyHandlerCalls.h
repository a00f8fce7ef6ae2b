#pragma once

#include <cstdint>
#include <filesystem>
#include <string_view>

#include "runtime/keys/core/CMainFrameHost.h"

class CMainFrame;

// What the key handlers ask of the main frame: the caption bar's pane
// updates, the bottom bar's message pane, the wait cursor over the whole
// program, the window minimised or restored and the files of the current
// screen group. Owned by the main frame, which hands it to the key layer.
// Main thread only.
class CFrameKeyHandlerCalls final : public CMainFrameHost {
public:
    // The frame outlives the calls.
    explicit CFrameKeyHandlerCalls(CMainFrame& frame) : m_frame(frame) {}
    // A wait cursor still shown goes with the calls.
    ~CFrameKeyHandlerCalls() override;
    CFrameKeyHandlerCalls(const CFrameKeyHandlerCalls&) = delete;
    CFrameKeyHandlerCalls& operator=(const CFrameKeyHandlerCalls&) = delete;

    void UpdateStatusBar(uint32_t pane, int count, intptr_t value) override;
    // The wait cursor over the whole program while a key handler waits (a
    // held press-and-hold key); turning it on twice shows it once.
    void SetWaitCursor(bool on) override;
    void SetMessagePaneText(std::string_view text) override;
    // Minimises or restores the window, keeping its other state flags.
    void ShowMainWindow(bool restored) override;
    std::filesystem::path CurrentGroupFilePath(std::string_view fileName) override;

private:
    CMainFrame& m_frame;
    bool m_waitCursor = false;
};
