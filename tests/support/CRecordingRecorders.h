#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "runtime/core/threads/CDiagTextRing.h"

// The log printer's ring: every line put in, as given.
class CRecordingTextRing : public CDiagTextRing {
public:
    std::vector<std::string> lines;
    void Put(std::string_view line) override { lines.emplace_back(line); }
};
