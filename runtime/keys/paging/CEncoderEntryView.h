#pragma once

#include <string>
#include <string_view>

// What the Encoder Entry Display key asks of its key view (a read-only edit
// field): the text is the format prefix followed by the typed call code. A
// key without such a view shows nothing. Main thread only.
class CEncoderEntryView {
public:
    virtual ~CEncoderEntryView() = default;

    // Appends at the end of the text.
    virtual void AppendText(std::string_view text) = 0;
    // n > 0 deletes the last n characters (all when fewer); 0 deletes
    // nothing but brings the end of the text into view.
    virtual void DeleteLastChars(int n) = 0;
    virtual void ClearText() = 0;
    virtual std::string GetText() const = 0;
};
