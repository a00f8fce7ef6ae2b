/*
 * Measures the limit on the steady clock, which changes of the system time do not move.
 */
#include "tests/support/WaitFor.h"

#include <thread>

bool WaitFor(const std::function<bool()>& condition, std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
        if (condition()) {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // A last look catches a condition met during the final sleep, and serves a limit of zero.
    return condition();
}
