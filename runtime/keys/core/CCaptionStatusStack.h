#pragma once

#include <array>
#include <cstdint>

// Decides what the talk-delay pane of the caption status bar shows when
// several functions want it: the smallest active status code wins (189 FCC,
// 190 Validate countdown, 191 Talk Delay countdown, 192 custom text, 193 Low
// Volume; 194 is always held last). Main thread only.
class CCaptionStatusStack {
public:
    static constexpr int kMaxCodes = 6;
    static constexpr int kCodeValidate = 190;
    static constexpr int kCodeTalkDelay = 191;
    static constexpr int kCodeNone = 194;

    // Function codes and the status codes they drive.
    static constexpr int kFunctionTalkDelay = 30;
    static constexpr int kFunctionValidate = 48;

    // Turns a function's status on (value not 0) or off (value 0). The
    // countdown functions (30 Talk Delay, 48 Validate) start the pane's
    // countdown with (count, value), where value is the address of the
    // variable holding the handler the bar calls when it runs out, and end
    // it when turned off. (The FCC and custom text functions and the pane
    // text of the codes without countdown are not handled yet.)
    void SetFunctionStatus(int function, int count, intptr_t value);

    // Inserts a code in order; nothing when it is held already or when it is
    // larger than every code held.
    void Push(int code);
    // Takes a code out; nothing when it is not held.
    void Remove(int code);

    bool Contains(int code) const;
    // The code shown: the smallest held.
    int GetTopCode() const { return m_codes[0]; }
    int GetCount() const { return m_nCount; }

private:
    std::array<int, kMaxCodes> m_codes{kCodeNone};
    int m_nCount = 1;
};

// The program's one stack.
CCaptionStatusStack& CaptionStatusStack();
