#pragma once

#include <memory>
#include <string_view>

#include "runtime/keys/frame/CTddTextWindows.h"

class CNotificationHost;

// The main frame's TDD text windows: the TDD message dialog, which reports
// to the main frame. The program has no on-screen keyboard yet, so the
// keyboard is never built and its notifications do nothing.
class CFrameTddTextWindows final : public CTddTextWindows {
public:
    explicit CFrameTddTextWindows(CNotificationHost& mainFrame) : m_mainFrame(mainFrame) {}

    std::unique_ptr<CTddTextWindow> CreateTouchKeyboard(std::string_view caption) override;
    std::unique_ptr<CTddTextWindow> CreateTddMessageDlg() override;

private:
    CNotificationHost& m_mainFrame;
};
