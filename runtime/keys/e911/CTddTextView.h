#pragma once

#include <string_view>

// What the TDD Display key shows through its form key view: the received
// characters and the sent messages of the conversation. A key without such
// a view shows nothing. Main thread only.
class CTddTextView {
public:
    virtual ~CTddTextView() = default;

    virtual void AppendReceivedChar(char c) = 0;
    virtual void AppendSentText(std::string_view text) = 0;
    virtual void ClearTexts() = 0;
    virtual void SetTexts(std::string_view received, std::string_view sent) = 0;
};
