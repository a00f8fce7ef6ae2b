#pragma once

#include <filesystem>
#include <functional>
#include <string_view>

// One diagnostic line for the technician: written to standard error with a
// time stamp, or to the sink a test installs. Never give it a secret.
void LogLine(std::string_view text);

// Replaces where lines go (null restores standard error); for tests.
void SetLogSink(std::function<void(std::string_view)> sink);

// Logs, once per refusal, that a loader refused a damaged or unreadable file:
// the file's path and the reason, so that a technician facing an empty list
// knows which file to look at.
void LogRefusedFile(const std::filesystem::path& path, std::string_view reason);
