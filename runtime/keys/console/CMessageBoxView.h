#pragma once

#include <string_view>

// What the message box receive key asks of its key view: the box whose
// stored text the key shows (the box id in decimal). Main thread only.
class CMessageBoxView {
public:
    virtual ~CMessageBoxView() = default;
    virtual void SetMessageBoxKey(std::string_view key) = 0;
};
