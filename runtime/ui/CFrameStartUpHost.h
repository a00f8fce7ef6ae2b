#pragma once

#include <cstdint>
#include <string>

#include "runtime/core/app/CPositionStartUp.h"

class CMainFrame;

// What the position's start-up asks of the main window: the caption bar
// shown and titled, redrawing turned off and on, the focus given to the
// current view, the bottom bar brought up to date, dialog 138, commands
// posted to the window and the keep-alive stamp of its ticker. Owned by the
// main frame, which hands it to the start-up. Main thread only.
class CFrameStartUpHost final : public CStartUpHost {
public:
    // The frame outlives the host.
    explicit CFrameStartUpHost(CMainFrame& frame) : m_frame(frame) {}

    void ShowCaptionBar() override;
    void SetCaptionTitle(const std::string& title) override;
    void SetClockMode(int clockDisplay) override;
    void SetRedraw(bool on) override;
    void RedrawAll() override;
    // The current full screen's view, else the frame on top.
    void FocusActiveView() override;
    void UpdateBottomStatusBar() override;
    int RunCicNotRespondingDialog() override;
    void PostCommand(uint32_t id, intptr_t param) override;
    void SetKeepAliveStamp(uint32_t tick) override;

private:
    CMainFrame& m_frame;
};
