#pragma once

#include <chrono>
#include <functional>

// Polls `condition` every 2 ms until it holds or `limit` has passed; the
// condition's last answer. A deadline, not a delay: a test waits only as
// long as the other thread needs.
bool WaitFor(const std::function<bool()>& condition,
             std::chrono::milliseconds limit = std::chrono::milliseconds(5000));
