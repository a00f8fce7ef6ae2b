#pragma once

#include <memory>
#include <string_view>

#include "runtime/keys/frame/CTddTextWindows.h"

class CNotificationHost;

// The main frame's TDD text windows: the on-screen keyboard in TDD mode and
// the TDD message dialog, both reporting to the main frame.
class CFrameTddTextWindows final : public CTddTextWindows {
public:
    explicit CFrameTddTextWindows(CNotificationHost& mainFrame) : m_mainFrame(mainFrame) {}

    std::unique_ptr<CTddTextWindow> CreateTouchKeyboard(std::string_view caption) override;
    std::unique_ptr<CTddTextWindow> CreateTddMessageDlg() override;

private:
    CNotificationHost& m_mainFrame;
};
