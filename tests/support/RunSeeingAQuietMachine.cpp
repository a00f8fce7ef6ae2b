#include "tests/support/RunSeeingAQuietMachine.h"

#include "tests/support/CTempDir.h"

#include <sched.h>
#include <sys/mount.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <thread>

bool RunSeeingAQuietMachine(const std::function<void()>& start, std::string* error) {
    const CTempDir dir;
    const std::string loadAverage = (dir / "loadavg").string();
    std::ofstream(loadAverage) << "0.00 0.00 0.00 1/1 1\n";
    bool ran = false;
    // The namespace is the thread's alone: the process's other threads keep
    // seeing the machine as it is. Mounts are made private in it first, so
    // the one over /proc/loadavg does not spread to the namespace it came from.
    std::thread([&] {
        const char* failed = nullptr;
        if (::unshare(CLONE_NEWNS) != 0) {
            failed = "unshare";
        } else if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
            failed = "making the mounts private";
        } else if (::mount(loadAverage.c_str(), "/proc/loadavg", nullptr, MS_BIND, nullptr) != 0) {
            failed = "mounting over /proc/loadavg";
        }
        if (failed != nullptr) {
            *error = std::string(failed) + ": " + std::strerror(errno);
            return;
        }
        start();
        ran = true;
    }).join();
    return ran;
}
