#pragma once

#include <string_view>

// What the Window Timer key asks of its key view: the time left shown after
// the caption's first line, and the caption restored when the count-down
// ends. A key without such a view shows nothing. Main thread only.
class CCountdownView {
public:
    virtual ~CCountdownView() = default;
    // A text starting with a line break replaces the count-down shown.
    virtual void ShowCountdown(std::string_view text) = 0;
    virtual void RestoreCaption() = 0;
};
