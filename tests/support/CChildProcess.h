#pragma once

#include <sys/types.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

// A program run as a child process, for tests and benchmarks that start a
// built program: its standard output and error are collected line by line,
// it can be sent signals, and its end awaited with a limit. A child still
// running when the object goes is killed and reaped.
class CChildProcess {
public:
    // Starts `program` with `arguments`, the environment of this process
    // with `environment` set on top. Throws std::system_error when it
    // cannot be started.
    CChildProcess(const std::filesystem::path& program, const std::vector<std::string>& arguments,
                  const std::vector<std::pair<std::string, std::string>>& environment = {});
    ~CChildProcess();
    CChildProcess(const CChildProcess&) = delete;
    CChildProcess& operator=(const CChildProcess&) = delete;

    pid_t Pid() const { return m_pid; }

    // True once a line holding `text` was written (waits up to `limit`).
    bool WaitForLine(std::string_view text, std::chrono::milliseconds limit);
    // The lines written so far (standard output and error as they came).
    std::vector<std::string> Lines() const;

    void Signal(int signal);
    // The exit status, 128 + the signal for a child a signal ended, nothing
    // when it still runs after `limit`.
    std::optional<int> WaitForExit(std::chrono::milliseconds limit);

private:
    void ReadOutput(int fd);

    pid_t m_pid = -1;
    std::optional<int> m_status;
    mutable std::mutex m_lock;
    std::vector<std::string> m_lines;  // under m_lock
    std::string m_partial;             // reader thread only
    std::atomic<bool> m_stopReading{false};
    std::atomic<bool> m_readerDone{false};
    std::thread m_reader;
};

// Lines of a child's output (CChildProcess::Lines) as one text, each line
// after `indent` and ended by a line feed, for a test's failure message.
std::string JoinedLines(const std::vector<std::string>& lines, std::string_view indent = {});
