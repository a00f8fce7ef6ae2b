#pragma once

#include <mutex>
#include <string>
#include <utility>
#include <vector>

// The calls a recording test double received, kept in order as short texts
// and safe to record from several threads.
class CCallLog {
public:
    std::vector<std::string> Calls() const {
        std::lock_guard<std::mutex> guard(m_mutex);
        return m_calls;
    }
    void Clear() {
        std::lock_guard<std::mutex> guard(m_mutex);
        m_calls.clear();
    }

protected:
    void Record(std::string call) {
        std::lock_guard<std::mutex> guard(m_mutex);
        m_calls.push_back(std::move(call));
    }

private:
    mutable std::mutex m_mutex;
    std::vector<std::string> m_calls;
};
