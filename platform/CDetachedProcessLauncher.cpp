#include "platform/CDetachedProcessLauncher.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <ctime>

#include "platform/CProgramWatch.h"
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

// Closes the descriptors from `first` through `last` but `keep`, by number.
void CloseEach(unsigned first, unsigned last, int keep) {
    for (unsigned fd = first; fd <= last && fd >= first; ++fd) {
        if (static_cast<int>(fd) != keep) {
            close(static_cast<int>(fd));
        }
    }
}

// Closes every open descriptor from 3 up but `keep` as /proc lists them.
// Raw directory reads into a buffer on the stack: nothing here allocates.
// Each pass reads the listing anew, as closing changes it; done when a pass
// finds nothing left to close. False when the listing cannot be read.
bool CloseListedFiles(int keep) {
    const int dir = open("/proc/self/fd", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0) {
        return false;
    }
    bool closedAny = true;
    bool listed = true;
    while (closedAny && listed) {
        closedAny = false;
        listed = lseek(dir, 0, SEEK_SET) == 0;
        alignas(8) char buffer[4096];
        long got = 0;
        while (listed && (got = syscall(SYS_getdents64, dir, buffer, sizeof buffer)) > 0) {
            for (long at = 0; at < got;) {
                const auto* entry = reinterpret_cast<const struct dirent64*>(buffer + at);
                at += entry->d_reclen;
                int fd = 0;
                const char* c = entry->d_name;
                for (; *c >= '0' && *c <= '9' && fd < (1 << 24); ++c) {
                    fd = fd * 10 + (*c - '0');
                }
                if (*c == '\0' && c != entry->d_name && fd >= 3 && fd != keep && fd != dir) {
                    close(fd);
                    closedAny = true;
                }
            }
        }
        listed = listed && got == 0;
    }
    close(dir);
    return listed;
}

// Closes every descriptor from 3 up but `keep`, leaving the standard three
// even when `keep` is one of them. close_range does it in one call; where it
// is missing (older kernels) or refused (a seccomp filter in a container),
// the open descriptors are listed and closed one by one, and failing that
// every number below the descriptor limit is closed.
void CloseInheritedFiles(int keep) {
    const bool ranged = keep > 3 ? close_range(3, static_cast<unsigned>(keep) - 1, 0) == 0 &&
                                       close_range(static_cast<unsigned>(keep) + 1, ~0U, 0) == 0
                                 : close_range(static_cast<unsigned>(std::max(keep + 1, 3)), ~0U, 0) == 0;
    if (ranged || CloseListedFiles(keep)) {
        return;
    }
    struct rlimit limit {};
    rlim_t highest = 1U << 20;
    if (getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_max != RLIM_INFINITY) {
        highest = std::min<rlim_t>(limit.rlim_max, highest);
    }
    CloseEach(3, static_cast<unsigned>(highest), keep);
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

// The program's side of the start: signals as a new program expects them,
// none of our files but the exec report, then the program itself.
[[noreturn]] void ExecProgram(char* const* argv, int reportFd) {
    ResetSignals();
    CloseInheritedFiles(reportFd);
    execv(argv[0], argv);
    FailChild(reportFd);
}

// The watcher's signals: none of this process's handlers (a signal sent to
// the whole session must not reach them here), a closed watch pipe is no
// reason to die, and the end of its program stays pending for sigtimedwait.
void PrepareWatcher() {
    ResetSignals();
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGPIPE, &ignore, nullptr);
    sigset_t childEnded;
    sigemptyset(&childEnded);
    sigaddset(&childEnded, SIGCHLD);
    sigprocmask(SIG_BLOCK, &childEnded, nullptr);
}

// Waits up to `watch` for the program to end and writes its wait status to
// `reportFd`; writes nothing when it still runs then. Ends the watcher,
// which hands a running program to init.
[[noreturn]] void WatchProgram(pid_t program, int reportFd, std::chrono::milliseconds watch) {
    sigset_t childEnded;
    sigemptyset(&childEnded);
    sigaddset(&childEnded, SIGCHLD);
    struct timespec deadline {};
    clock_gettime(CLOCK_MONOTONIC, &deadline);
    const long long ns = deadline.tv_nsec + (watch.count() % 1000) * 1000000LL;
    deadline.tv_sec += static_cast<time_t>(watch.count() / 1000 + ns / 1000000000LL);
    deadline.tv_nsec = static_cast<long>(ns % 1000000000LL);
    for (;;) {
        int status = 0;
        const pid_t done = waitpid(program, &status, WNOHANG);
        if (done == program) {
            [[maybe_unused]] const ssize_t written = write(reportFd, &status, sizeof status);
            _exit(0);
        }
        if (done < 0 && errno != EINTR) {
            _exit(0);
        }
        struct timespec now {};
        clock_gettime(CLOCK_MONOTONIC, &now);
        struct timespec left {
            deadline.tv_sec - now.tv_sec, deadline.tv_nsec - now.tv_nsec
        };
        if (left.tv_nsec < 0) {
            left.tv_nsec += 1000000000L;
            --left.tv_sec;
        }
        if (left.tv_sec < 0) {
            _exit(0);
        }
        sigtimedwait(&childEnded, nullptr, &left);
    }
}

}  // namespace

bool CDetachedProcessLauncher::Start(const fs::path& program, const std::vector<std::string>& arguments,
                                     std::string& error) {
    return Launch(program, arguments, std::chrono::milliseconds(0), nullptr, error);
}

bool CDetachedProcessLauncher::StartWatched(const fs::path& program,
                                            const std::vector<std::string>& arguments,
                                            std::chrono::milliseconds watch, CProgramWatch& ended,
                                            std::string& error) {
    return Launch(program, arguments, watch, &ended, error);
}

bool CDetachedProcessLauncher::Launch(const fs::path& program, const std::vector<std::string>& arguments,
                                      std::chrono::milliseconds watch, CProgramWatch* ended,
                                      std::string& error) {
    // Everything the children need is built before fork: no allocation after.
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

    // The program reports a failed exec through this pipe; a successful
    // exec closes it (close-on-exec) and the parent reads end of file.
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0) {
        error = std::string("cannot start ") + file + ": " + std::strerror(errno);
        return false;
    }
    CUniqueFd readEnd(ends[0]);
    CUniqueFd writeEnd(ends[1]);
    // The watcher tells how the program ended through this one.
    CUniqueFd watchRead;
    CUniqueFd watchWrite;
    if (ended != nullptr) {
        if (pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0) {
            error = std::string("cannot start ") + file + ": " + std::strerror(errno);
            return false;
        }
        watchRead.Reset(ends[0]);
        watchWrite.Reset(ends[1]);
    }
    const int watchFd = watchWrite.Get();

    const pid_t child = fork();
    if (child < 0) {
        error = std::string("cannot start ") + file + ": " + std::strerror(errno);
        return false;
    }
    if (child == 0) {
        // A middle process that leaves at once, so that the program (or its
        // watcher) is adopted by init and never waits as a zombie of ours.
        const int report = writeEnd.Get();
        setsid();
        const pid_t next = fork();
        if (next < 0) {
            FailChild(report);
        }
        if (next > 0) {
            _exit(0);
        }
        if (watchFd >= 0) {
            PrepareWatcher();
            const pid_t watched = fork();
            if (watched < 0) {
                FailChild(report);
            }
            if (watched == 0) {
                ExecProgram(argv.data(), report);
            }
            close(report);
            CloseInheritedFiles(watchFd);
            WatchProgram(watched, watchFd, watch);
        }
        ExecProgram(argv.data(), report);
    }
    writeEnd.Reset();
    watchWrite.Reset();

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
    if (ended != nullptr) {
        *ended = CProgramWatch(std::move(watchRead));
    }
    return true;
}
