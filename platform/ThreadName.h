#pragma once

#include <string_view>

// Names the calling thread (at most 15 characters are kept), so that tools
// and measurements can tell the program's threads apart
// (/proc/PID/task/TID/comm). True when named.
bool NameCallingThread(std::string_view name);
