/*
 * Spawns a program with its output and error joined into one pipe, and gathers what comes out on a
 * reader thread. The reader cuts the bytes into lines and shares them under m_lock, where
 * WaitForLine and Lines look at them. The exit status is kept in m_status once the child is
 * reaped, and from then on its process id is no longer used. m_status has no lock, so Signal,
 * WaitForExit and destruction belong on one thread.
 */
#include "tests/support/CChildProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <map>
#include <system_error>

#include "tests/support/WaitFor.h"

extern char** environ;

CChildProcess::CChildProcess(const std::filesystem::path& program, const std::vector<std::string>& arguments,
                             const std::vector<std::pair<std::string, std::string>>& environment) {
    // Keyed by name, so a pair from `environment` replaces the inherited value, and of two pairs
    // with one name the later wins. The split is at the first equals sign: A=b=c gives A the value
    // b=c.
    std::map<std::string, std::string> variables;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string text = *entry;
        const size_t equals = text.find('=');
        if (equals != std::string::npos) {
            variables[text.substr(0, equals)] = text.substr(equals + 1);
        }
    }
    for (const auto& [name, value] : environment) {
        variables[name] = value;
    }
    std::vector<std::string> envTexts;
    for (const auto& [name, value] : variables) {
        envTexts.push_back(name + "=" + value);
    }
    std::vector<char*> envp;
    // The pointers are taken once envTexts is complete, because a growing vector moves its strings
    // and would leave them dangling. argTexts below follows the same rule.
    for (std::string& text : envTexts) {
        envp.push_back(text.data());
    }
    envp.push_back(nullptr);

    std::vector<std::string> argTexts{program.string()};
    argTexts.insert(argTexts.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& text : argTexts) {
        argv.push_back(text.data());
    }
    argv.push_back(nullptr);

    int ends[2];
    // Close-on-exec keeps both pipe ends out of the started program; the copies made by dup2 lose
    // the flag, so its output and error stay open.
    if (::pipe2(ends, O_CLOEXEC) != 0) {
        throw std::system_error(errno, std::generic_category(), "pipe");
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, ends[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, ends[1], STDERR_FILENO);
    // The child starts with no signal blocked, whatever this thread blocks.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK);
    const int error = ::posix_spawn(&m_pid, argv[0], &actions, &attributes, argv.data(), envp.data());
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    ::close(ends[1]);
    // posix_spawn returns its error instead of setting errno. A throwing constructor runs no
    // destructor, so the read end is closed here.
    if (error != 0) {
        ::close(ends[0]);
        throw std::system_error(error, std::generic_category(), "posix_spawn " + program.string());
    }
    // The reader owns the read end from here on and closes it when it finishes.
    m_reader = std::thread([this, fd = ends[0]] { ReadOutput(fd); });
}

CChildProcess::~CChildProcess() {
    // Without a status the child was not reaped, so the process id still belongs to it. After
    // reaping, the system may give the id to another process.
    if (!m_status) {
        ::kill(m_pid, SIGKILL);
        int status = 0;
        ::waitpid(m_pid, &status, 0);
    }
    m_stopReading.store(true);
    if (m_reader.joinable()) {
        m_reader.join();
    }
}

void CChildProcess::ReadOutput(int fd) {
    char buffer[4096];
    while (!m_stopReading.load()) {
        // Polled, so that a grandchild still holding the pipe open (a
        // program that started another) cannot keep the reader for ever.
        pollfd readable{fd, POLLIN, 0};
        // A timeout or a failed poll goes back to the stop flag, so the destructor waits about 50
        // ms at most for a quiet pipe.
        if (::poll(&readable, 1, 50) <= 0) {
            continue;
        }
        const ssize_t count = ::read(fd, buffer, sizeof buffer);
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count <= 0) {
            break;
        }
        m_partial.append(buffer, static_cast<size_t>(count));
        size_t newline = 0;
        // Bytes after the last line feed stay for the next read: "ab\ncd" gives the line "ab" and
        // keeps "cd".
        while ((newline = m_partial.find('\n')) != std::string::npos) {
            std::lock_guard guard(m_lock);
            m_lines.push_back(m_partial.substr(0, newline));
            m_partial.erase(0, newline + 1);
        }
    }
    ::close(fd);
    if (!m_partial.empty()) {
        std::lock_guard guard(m_lock);
        m_lines.push_back(m_partial);
    }
    // Set after the last unended line is stored, since WaitForExit takes it to mean that the lines
    // are complete.
    m_readerDone.store(true);
}

bool CChildProcess::WaitForLine(std::string_view text, std::chrono::milliseconds limit) {
    return WaitFor(
        [&] {
            // Searches from the first line, so a match written before the call counts too. Text
            // without its line feed is not seen until the reader ends.
            std::lock_guard guard(m_lock);
            return std::any_of(m_lines.begin(), m_lines.end(),
                               [&](const std::string& line) { return line.find(text) != std::string::npos; });
        },
        limit);
}

std::vector<std::string> CChildProcess::Lines() const {
    std::lock_guard guard(m_lock);
    return m_lines;
}

void CChildProcess::Signal(int signal) {
    if (!m_status) {
        ::kill(m_pid, signal);
    }
}

std::optional<int> CChildProcess::WaitForExit(std::chrono::milliseconds limit) {
    WaitFor(
        [&] {
            // A child can be reaped just once, so later calls answer from the stored status.
            if (m_status) {
                return true;
            }
            int status = 0;
            if (::waitpid(m_pid, &status, WNOHANG) == m_pid) {
                // Exit code 3 gives 3, and an end by SIGKILL (9) gives 137.
                m_status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            }
            return m_status.has_value();
        },
        limit);
    if (m_status) {
        // Every line the child wrote is in once the pipe ends (or soon
        // after, when a program it started still holds the pipe).
        WaitFor([&] { return m_readerDone.load(); }, std::chrono::milliseconds(1000));
    }
    return m_status;
}

std::string JoinedLines(const std::vector<std::string>& lines, std::string_view indent) {
    std::string text;
    for (const std::string& line : lines) {
        text.append(indent).append(line).append("\n");
    }
    return text;
}
