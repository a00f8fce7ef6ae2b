#pragma once

#include <functional>
#include <string_view>

// One diagnostic line for the technician: written to standard error with a
// time stamp, or to the sink a test installs. Never give it a secret.
void LogLine(std::string_view text);

// Replaces where lines go (null restores standard error); for tests.
void SetLogSink(std::function<void(std::string_view)> sink);
