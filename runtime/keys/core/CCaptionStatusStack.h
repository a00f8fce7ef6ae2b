#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

// Decides what the talk-delay pane of the caption status bar shows when
// several functions want it: the smallest active status code wins (189 FCC,
// 190 Validate countdown, 191 Talk Delay countdown, 192 custom text, 193 Low
// Volume; 194 is always held last and shows nothing). Main thread only.
class CCaptionStatusStack {
public:
    static constexpr int kMaxCodes = 6;
    static constexpr int kCodeFcc = 189;
    static constexpr int kCodeValidate = 190;
    static constexpr int kCodeTalkDelay = 191;
    static constexpr int kCodeCustomText = 192;
    static constexpr int kCodeLowVolume = 193;
    static constexpr int kCodeNone = 194;

    // Function codes and the status codes they drive.
    static constexpr int kFunctionTalkDelay = 30;
    static constexpr int kFunctionCustomText = 42;
    static constexpr int kFunctionValidate = 48;
    static constexpr int kFunctionFcc = 59;

    // The pane text (31 characters and a terminating zero).
    static constexpr size_t kTextSize = 32;
    static constexpr size_t kFccTextSize = 16;

    // Turns a function's status on (value not 0) or off (value 0), then
    // shows the top status (Refresh):
    // - 30 Talk Delay and 48 Validate (countdowns): on starts the pane's
    //   countdown with (count, value), where value is the address of the
    //   variable holding the handler the bar calls when it runs out; off
    //   ends it.
    // - 42 custom text: a value with bits 31-16 set shows the custom text, a
    //   value below 0x10000 takes it away.
    // - 59 FCC: shows the FCC text while on.
    // - any other function names its status code in its value; it starts no
    //   countdown, since its value is not a handler's place.
    void SetFunctionStatus(int function, int count, intptr_t value);

    // The top code's text into `text` (kTextSize bytes): "FCC: %s" with the
    // FCC text, "Validate %s" and "Talk Delay %s" with the countdown text,
    // the custom text, "Low Volume", or empty. For a countdown code without
    // a countdown text (null) `text` is left as it is.
    void FormatTopText(char* text, const char* countdown) const;
    // FormatTopText into a string starting empty.
    std::string FormatTopText(const char* countdown) const;
    // Shows the top status's text in the pane (the talk-delay-off update
    // with count 0), unless the top code is a countdown, whose text the bar
    // draws itself.
    void Refresh();

    // Inserts a code in order; nothing when it is held already or when it is
    // larger than every code held, or when six are held.
    void Push(int code);
    // Takes a code out; nothing when it is not held.
    void Remove(int code);

    bool Contains(int code) const;
    // The code shown: the smallest held.
    int GetTopCode() const { return m_codes[0]; }
    int GetCount() const { return m_nCount; }

    // The frequency name shown with FCC (at most 15 characters kept).
    void SetFccText(std::string_view text);
    const char* GetFccText() const { return m_fccText.data(); }
    // The text shown with the custom text status (at most 31 characters).
    void SetCustomText(std::string_view text);
    const char* GetCustomText() const { return m_customText.data(); }

    // The state at start: only code 194, both texts empty.
    void Reset();

private:
    std::array<int, kMaxCodes> m_codes{kCodeNone};
    int m_nCount = 1;
    std::array<char, kFccTextSize> m_fccText{};
    std::array<char, kTextSize> m_customText{};
    // The pane text last sent, kept alive for the bar (it reads the pointer).
    std::array<char, kTextSize> m_paneText{};
};

// The program's one stack.
CCaptionStatusStack& CaptionStatusStack();
