#pragma once

#include <cstdint>
#include <functional>
#include <utility>

// A one-shot count-down in tenths of a second, ticked by its owner on the
// main frame's 100 ms step. Starting sets the count and the callback;
// stopping drops the callback and lets the count run out unheard; a count
// of 0 never fires. Main thread only.
class CEncoderTimer {
public:
    void Start(int32_t tenths, std::function<void()> callback) {
        m_count = tenths > 0 ? tenths : 0;
        m_callback = std::move(callback);
    }
    void Stop() { m_callback = nullptr; }
    // One tenth: nothing at count 0; else counts down and, on reaching 0,
    // calls the callback once (it may start the timer again).
    void Tick() {
        if (m_count == 0) {
            return;
        }
        if (--m_count == 0 && m_callback) {
            std::function<void()> fire = std::exchange(m_callback, nullptr);
            fire();
        }
    }
    int32_t GetCount() const { return m_count; }
    // Started and not yet run out or stopped.
    bool IsArmed() const { return m_count > 0 && static_cast<bool>(m_callback); }

private:
    int32_t m_count = 0;
    std::function<void()> m_callback;
};
