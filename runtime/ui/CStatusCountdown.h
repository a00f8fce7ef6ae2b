#pragma once

#include <cstdint>
#include <string>

class CSustainTimerTarget;

// A countdown shown in a status bar field as its base text, a blank and
// the time left as "mm:ss". It steps one second every ticksPerStep timer
// ticks of 100 ms and ends when no time is left.
class CStatusCountdown {
public:
    enum class EStep { None, Shown, Ended };

    CStatusCountdown(uint32_t paneId, std::string baseText, int ticksPerStep = 10);

    // Starts (or restarts) with seconds left; handler is the address of the
    // variable holding the key handler to call at the end (may be null).
    void Start(int seconds, CSustainTimerTarget* const* handler);
    // One timer tick: None between steps, Shown after a step that left
    // time, Ended after the step that reached 0 s left.
    EStep Tick();

    // The base text, a blank and the time left, at most 31 characters.
    std::string DisplayText() const;
    const std::string& GetBaseText() const { return m_baseText; }
    uint32_t GetPaneId() const { return m_paneId; }
    int GetRemaining() const { return m_remaining; }
    // The handler to call at the end, or null.
    CSustainTimerTarget* GetHandler() const;

private:
    uint32_t m_paneId;
    int m_ticksPerStep;
    int m_tickCounter = 0;
    int m_remaining = 0;
    int m_step = 1;
    std::string m_baseText;
    CSustainTimerTarget* const* m_handler = nullptr;
};
