#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Sends script lines (newline apart) to a running vexl-rack's control socket
// and returns its answer, "ok" or "error: REASON"; nothing when the socket
// cannot be reached or does not answer within the time.
std::optional<std::string> SendRackControl(const std::string& socketPath, std::string_view lines,
                                           uint32_t timeoutMs = 5000);
