#pragma once

#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/Log.h"

// Collects the diagnostic lines logged while it lives; when it goes, lines go
// to standard error again, even when an assertion ended the test early.
class CLogCapture {
public:
    CLogCapture() {
        SetLogSink([this](std::string_view line) {
            std::lock_guard guard(m_lock);
            m_lines.emplace_back(line);
        });
    }
    ~CLogCapture() { SetLogSink(nullptr); }
    CLogCapture(const CLogCapture&) = delete;
    CLogCapture& operator=(const CLogCapture&) = delete;

    // The lines logged since the start or the last Take, which it forgets.
    std::vector<std::string> Take() {
        std::lock_guard guard(m_lock);
        return std::exchange(m_lines, {});
    }

private:
    std::mutex m_lock;
    std::vector<std::string> m_lines;
};
