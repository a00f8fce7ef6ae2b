/*
 * Turns the raw wait status that arrives over a watch's descriptor into an exit code or a signal,
 * and words it for messages. A watch gives its result once: Read takes the status and then lets
 * the descriptor go.
 */
#include "platform/CProgramWatch.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

std::string CProgramEnd::Describe() const {
    if (signal != 0) {
        const char* name = ::strsignal(signal);
        return "signal " + std::to_string(signal) + (name != nullptr ? std::string(" (") + name + ")" : "");
    }
    return "exit status " + std::to_string(exitCode);
}

// On Linux status 1024 (4 * 256) decodes to exit status 4, and status 9 to signal 9.
CProgramEnd CProgramEnd::FromWaitStatus(int status) {
    CProgramEnd end;
    if (WIFSIGNALED(status)) {
        end.signal = WTERMSIG(status);
    } else if (WIFEXITED(status)) {
        end.exitCode = WEXITSTATUS(status);
    }
    return end;
}

std::optional<CProgramEnd> CProgramWatch::Read() {
    if (!m_fd.IsValid()) {
        return std::nullopt;
    }
    // The watcher writes the wait status when the program ended, and
    // nothing (end of file) when it was still running.
    int status = 0;
    ssize_t got = 0;
    // A signal handled during the read must not pass for a lost watch.
    do {
        got = ::read(m_fd.Get(), &status, sizeof status);
    } while (got < 0 && errno == EINTR);
    // Dropped before the result is judged, so the watch is spent on failure too.
    m_fd.Reset();
    if (got != static_cast<ssize_t>(sizeof status)) {
        return std::nullopt;
    }
    return CProgramEnd::FromWaitStatus(status);
}
