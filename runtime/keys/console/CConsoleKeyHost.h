#pragma once

#include <string>
#include <string_view>

class CRtFunction;

// What the screen and window keys ask of the program: screens shown by
// name, pop-ups hidden, the main frame's commands. Until the program
// installs its answer nothing is shown and no screen is a pop-up. Main
// thread only.
class CConsoleKeyHost {
public:
    virtual ~CConsoleKeyHost() = default;
    // Shows the screen of that name (opened hidden first when needed).
    virtual void ShowScreen(const std::string& /*name*/) {}
    virtual bool IsPopupScreen(std::string_view /*name*/) { return false; }
    // Hides the pop-up screen that holds the key.
    virtual void HidePopupScreen(CRtFunction* /*key*/) {}
    // Posts a command (an internal notification id) with its value to the
    // main frame.
    virtual void PostCommand(unsigned /*id*/, long /*value*/) {}
};

// The installed answer, or the "not in use" default.
CConsoleKeyHost& ConsoleKeyHost();
// Installs (or removes, with null) it; the caller keeps ownership and
// removes it before it goes. Only while no worker thread runs.
void InstallConsoleKeyHost(CConsoleKeyHost* host);
