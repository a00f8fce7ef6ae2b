#include "platform/CDetachedProcessLauncher.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>

#include "platform/CUniqueFd.h"

namespace fs = std::filesystem;

namespace {

// Sends errno to the waiting parent and ends the child. Only calls that are
// safe after fork in a threaded process from here on.
[[noreturn]] void FailChild(int reportFd) {
    const int code = errno;
    [[maybe_unused]] const ssize_t written = write(reportFd, &code, sizeof code);
    _exit(127);
}

// Closes every descriptor from 3 up but `keep`.
void CloseInheritedFiles(int keep) {
    if (keep > 3) {
        close_range(3, static_cast<unsigned>(keep) - 1, 0);
    }
    close_range(static_cast<unsigned>(keep) + 1, ~0U, 0);
}

void ResetSignals() {
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    struct sigaction initial {};
    initial.sa_handler = SIG_DFL;
    for (int signal = 1; signal < NSIG; ++signal) {
        sigaction(signal, &initial, nullptr);  // fails harmlessly for SIGKILL, SIGSTOP
    }
}

}  // namespace

bool CDetachedProcessLauncher::Start(const fs::path& program, const std::vector<std::string>& arguments,
                                     std::string& error) {
    // Everything the child needs is built before fork: no allocation after.
    const std::string file = program.string();
    std::vector<std::string> words;
    words.reserve(arguments.size() + 1);
    words.push_back(file);
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    argv.reserve(words.size() + 1);
    for (std::string& word : words) {
        argv.push_back(word.data());
    }
    argv.push_back(nullptr);

    // The grandchild reports a failed exec through this pipe; a successful
    // exec closes it (close-on-exec) and the parent reads end of file.
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0) {
        error = std::string("cannot start ") + file + ": " + std::strerror(errno);
        return false;
    }
    CUniqueFd readEnd(ends[0]);
    CUniqueFd writeEnd(ends[1]);

    const pid_t child = fork();
    if (child < 0) {
        error = std::string("cannot start ") + file + ": " + std::strerror(errno);
        return false;
    }
    if (child == 0) {
        // A middle process that leaves at once, so that the program is
        // adopted by init and never waits as a zombie of ours.
        const int report = writeEnd.Get();
        setsid();
        const pid_t grandchild = fork();
        if (grandchild < 0) {
            FailChild(report);
        }
        if (grandchild > 0) {
            _exit(0);
        }
        ResetSignals();
        CloseInheritedFiles(report);
        execv(argv[0], argv.data());
        FailChild(report);
    }
    writeEnd.Reset();

    int code = 0;
    ssize_t got = 0;
    do {
        got = read(readEnd.Get(), &code, sizeof code);
    } while (got < 0 && errno == EINTR);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (got == static_cast<ssize_t>(sizeof code)) {
        error = std::string("cannot start ") + file + ": " + std::strerror(code);
        return false;
    }
    return true;
}
