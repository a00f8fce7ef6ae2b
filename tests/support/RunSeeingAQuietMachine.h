#pragma once

#include <functional>
#include <string>

// Runs `start` on a thread of its own that, like every thread it starts (for
// as long as they run), sees a quiet machine in /proc/loadavg: one thread
// ready to run, whatever runs around it. Code that polls only while a
// processor is free (DeviceSpinWorthwhile) then polls in a test as it does
// on a quiet machine, beside a load too. The view is a mount namespace of
// the thread's own, which needs root; false with the reason when it cannot
// be had, `start` then not run.
bool RunSeeingAQuietMachine(const std::function<void()>& start, std::string* error);
