#pragma once

#include <cstddef>
#include <string_view>

// The log printer's ring of text lines, which the background diagnostics
// print: a line put in keeps at most 79 characters, and the oldest line
// goes when the ring is full.
class CDiagTextRing {
public:
    static constexpr size_t kLineMax = 79;

    virtual ~CDiagTextRing() = default;
    virtual void Put(std::string_view line) = 0;
};
