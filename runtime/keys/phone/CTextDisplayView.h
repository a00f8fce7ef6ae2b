#pragma once

#include <string_view>

// What the phone dial display and caller ID display keys show through
// their text display key view: one or two lines of text. A key without
// such a view shows nothing. Main thread only.
class CTextDisplayView {
public:
    virtual ~CTextDisplayView() = default;

    // Line 1.
    virtual void SetText(std::string_view text) = 0;
    // Line 1 and, when the view shows two, line 2.
    virtual void SetTexts(std::string_view first, std::string_view second) = 0;
    // One more character at the end of line 1.
    virtual void AppendChar(char c) = 0;
    // Both lines empty.
    virtual void Clear() = 0;
};
