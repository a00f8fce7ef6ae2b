#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <span>

class CBkGndDiagContext;

// The audio tests of the supervising position in the background: every 8 s
// one of the reserved audio slots is sent over the digital audio bus through
// an idle TRC, and a bus that does not answer within a second is reported;
// and the TRC and TRI loop test results that no dialog waits for are
// evaluated. Dialling holds the bus test back.
//
// Threading: the owning thread runs the test and takes the replies; the
// dialogs stop it from any thread. The running flag, the TRC and the slot
// being tested are under the test's lock; the rest is the owning thread's.
class CBkGndAudioTests {
public:
    explicit CBkGndAudioTests(CBkGndDiagContext& context);

    // One step of the owning thread while supervision is active.
    void Run();
    void Stop();
    // Thread messages 1047 and 1048: dialling starts and ends. Holding
    // stops a running test (the card's "stopped" brings "OK To Dial") or
    // tells "OK To Dial" at once.
    void Hold();
    void Release();
    bool IsRunning() const;
    // The TRC under test heard the slot: its bus is armed again.
    void OnReply(uint16_t source);
    // A loop test result no dialog waits for: a result bit that went from
    // set to clear raises its error.
    void OnLoopTestResult(std::span<const uint8_t> packet, uint16_t source);
    // Not running, the next test due at once (supervision resumed).
    void Restart();

private:
    CBkGndDiagContext& m_context;
    mutable std::mutex m_lock;
    bool m_running = false;
    uint32_t m_lastStart = 0;
    size_t m_listIndex = 0;
    uint32_t m_start = 0;
    uint16_t m_trc = 0;
    uint8_t m_code = 0;
    std::array<bool, 8> m_armed{true, true, true, true, true, true, true, true};
    bool m_dialHold = false;
};
