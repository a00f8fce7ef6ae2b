#pragma once

#include <memory>
#include <string>
#include <string_view>

// One modeless window in which the operator types a TDD message for the
// caller: the on-screen keyboard in TDD mode or the TDD message dialog.
// The main frame creates it once and then shows and hides it. Main thread
// only.
class CTddTextWindow {
public:
    virtual ~CTddTextWindow() = default;

    // Shows the window with its top-left corner at x, y; its size and Z
    // order stay as they are.
    virtual void ShowAt(int x, int y) = 0;
    virtual void Hide() = 0;
    // The text typed so far.
    virtual std::string GetText() = 0;
    // Empties the text, also on the screen.
    virtual void ClearText() = 0;
    // Gives the window the input focus.
    virtual void Focus() = 0;
};

// Builds the two TDD text windows for the main frame. Either answer may be
// null where the program has no such window; the TDD text notifications
// then do nothing for it. Main thread only.
class CTddTextWindows {
public:
    virtual ~CTddTextWindows() = default;

    // The on-screen keyboard (CTouchKeyboardDlg) in TDD mode with the
    // caption.
    virtual std::unique_ptr<CTddTextWindow> CreateTouchKeyboard(std::string_view caption) = 0;
    // The TDD message dialog (CTddMessageDlg).
    virtual std::unique_ptr<CTddTextWindow> CreateTddMessageDlg() = 0;
};
