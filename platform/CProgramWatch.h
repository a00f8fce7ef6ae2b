#pragma once

#include <optional>
#include <string>

#include "platform/CUniqueFd.h"

// How a started program ended: its exit status, or the signal that ended it.
struct CProgramEnd {
    int exitCode = 0;
    int signal = 0;  // 0 when the program exited

    // A program that exited with a status other than 0 or was ended by a signal.
    bool Failed() const { return signal != 0 || exitCode != 0; }
    // "exit status 4", "signal 9 (Killed)".
    std::string Describe() const;
    // From a status as waitpid gives it.
    static CProgramEnd FromWaitStatus(int status);
};

// The short watch kept on a program after its start
// (CProcessLauncher::StartWatched): a descriptor that becomes readable once
// the program has ended within the watched time, or once that time has
// passed with the program still running. Event loops wait on `Fd()`.
class CProgramWatch {
public:
    CProgramWatch() = default;
    explicit CProgramWatch(CUniqueFd fd) : m_fd(std::move(fd)) {}

    // False for a watch on nothing (a launcher that does not watch).
    bool IsValid() const { return m_fd.IsValid(); }
    int Fd() const { return m_fd.Get(); }

    // Once the descriptor is readable: how the program ended; nothing when
    // it was still running at the end of the watch (or the watch was lost).
    // The watch is spent afterwards.
    std::optional<CProgramEnd> Read();

private:
    CUniqueFd m_fd;
};
