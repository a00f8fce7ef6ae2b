#pragma once

#include <string>

// What the main status bar asks of the main frame besides its commands
// (which it posts as notifications): the caption status text of the talk
// delay field and the screen saver's idle countdown.
class CStatusBarHost {
public:
    virtual ~CStatusBarHost() = default;
    // The caption status stack's top text formatted with text ("Talk Delay
    // %s" ...), empty when the stack holds none.
    virtual std::string FormatCaptionStatus(const std::string& text) = 0;
    // The operator touched the bar: restart the idle countdown.
    virtual void RestartIdleCountdown() = 0;
};
