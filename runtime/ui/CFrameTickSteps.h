#pragma once

#include <functional>

#include "runtime/ui/CMainFrameTicker.h"

class CMainStatusBar;
class CServerLinkHandlers;

// What the main frame's 100 ms step ticks besides the timed objects: the
// caption bar once it exists, the encoder call stack's timers, the Window
// Timer keys' count-downs, the telephone lines' ring supervision and the
// server link's keep-alive. Owned by the main frame; main thread only.
class CFrameTickSteps final : public CMainFrameTickHost {
public:
    // `captionBar` gives the frame's caption bar (null: none); the server
    // link outlives this object.
    CFrameTickSteps(std::function<CMainStatusBar*()> captionBar, CServerLinkHandlers& serverLink);

    void TickCaptionBar() override;
    void TickEncoderCallStack() override;
    void TickWindowTimers() override;
    bool UpdateRinging() override;
    void KeepAliveStep() override;

private:
    std::function<CMainStatusBar*()> m_captionBar;
    CServerLinkHandlers& m_serverLink;
};
