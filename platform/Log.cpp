/*
 * Sends each line to the installed sink or, without one, to standard error, with one mutex
 * guarding both the sink and the output.
 */
#include "platform/Log.h"

#include <cstdio>
#include <mutex>
#include <string>

#include "platform/CTime.h"

namespace {
std::mutex g_logLock;
std::function<void(std::string_view)> g_sink;
}  // namespace

void LogLine(std::string_view text) {
    // The lock is held while the sink runs, so a sink must not log.
    std::lock_guard guard(g_logLock);
    if (g_sink) {
        g_sink(text);
        return;
    }
    const std::string stamp = CTime::GetCurrentTime().Format("%Y-%m-%d %H:%M:%S");
    std::fprintf(stderr, "%s %.*s\n", stamp.c_str(), static_cast<int>(text.size()), text.data());
}

void SetLogSink(std::function<void(std::string_view)> sink) {
    std::lock_guard guard(g_logLock);
    g_sink = std::move(sink);
}

void LogRefusedFile(const std::filesystem::path& path, std::string_view reason) {
    LogLine("Refused file " + path.string() + ": " + std::string(reason));
}
