#include "platform/CProcessLauncher.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstddef>
#include <fstream>
#include <optional>
#include <sstream>

#include "platform/CDetachedProcessLauncher.h"
#include "platform/CProgramWatch.h"
#include "tests/support/CRecordingProcessLauncher.h"
#include "tests/support/CTempDir.h"
#include "tests/support/WaitFor.h"

namespace fs = std::filesystem;

TEST(CProcessLauncherTest, RestartAndEditorStartOnTheSameRoot) {
    const fs::path self = CProcessLauncher::OwnExecutable();
    EXPECT_EQ(self.filename(), "test_platform");

    CRecordingProcessLauncher launcher;
    std::string error;
    EXPECT_TRUE(launcher.RestartSelf("/srv/vexl root", error));
    EXPECT_TRUE(launcher.StartSibling("kelvowin", "/srv/vexl root", error));
    ASSERT_EQ(launcher.launches.size(), 2u);
    EXPECT_EQ(launcher.launches[0].program, self);
    EXPECT_EQ(launcher.launches[1].program, self.parent_path() / "kelvowin");
    for (const auto& launch : launcher.launches) {
        EXPECT_EQ(launch.arguments, (std::vector<std::string>{"--root", "/srv/vexl root"}));
    }
}

TEST(CProcessLauncherTest, StartsARealProgramDetachedWithItsArgumentsAsGiven) {
    CTempDir dir;
    // A shell would split this name, expand the substitution and run the rm.
    const fs::path target = dir / "a b;$(echo c) && rm -rf x";
    CDetachedProcessLauncher launcher;
    std::string error;
    ASSERT_TRUE(launcher.Start("/usr/bin/touch", {target.string()}, error)) << error;

    // The program is not a child of ours: the middle process was reaped and
    // the program itself belongs to init.
    errno = 0;
    EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), -1);
    EXPECT_EQ(errno, ECHILD);

    // A detached program cannot be waited for; look for its work.
    EXPECT_TRUE(WaitFor([&target] { return fs::exists(target); }, std::chrono::seconds(10)));
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.Path()), fs::directory_iterator()), 1);
}

TEST(CProcessLauncherTest, AFailedStartIsReported) {
    CTempDir dir;
    std::ofstream(dir / "not-executable") << "#!/bin/sh\n";
    chmod((dir / "not-executable").c_str(), 0644);

    const std::pair<fs::path, const char*> cases[] = {
        {dir / "kelvowin", "No such file"},
        {dir / "not-executable", "Permission denied"},
        {"", "No such file"},
    };
    CDetachedProcessLauncher launcher;
    for (const auto& [program, reason] : cases) {
        std::string error;
        EXPECT_FALSE(launcher.Start(program, {"--root", dir.Path().string()}, error)) << program;
        EXPECT_NE(error.find(reason), std::string::npos) << error;
        // Watched, the failure is told at once and nothing is watched.
        CProgramWatch ended;
        error.clear();
        EXPECT_FALSE(launcher.StartWatched(program, {}, std::chrono::seconds(5), ended, error)) << program;
        EXPECT_NE(error.find(reason), std::string::npos) << error;
        EXPECT_FALSE(ended.IsValid());
    }
}

// A watched program that ends while it is watched tells how; one still
// running when the watch ends is told as running and goes on, detached.
TEST(CProcessLauncherTest, AWatchedProgramTellsHowItEndedWithinTheWatch) {
    CTempDir dir;
    const fs::path go = dir / "go";
    const fs::path done = dir / "done";
    const struct {
        const char* name;
        std::string script;
        std::chrono::milliseconds watch;
        std::optional<CProgramEnd> end;
    } cases[] = {
        {"fails", "exit 4", std::chrono::seconds(60), CProgramEnd{4, 0}},
        {"succeeds", "exit 0", std::chrono::seconds(60), CProgramEnd{0, 0}},
        {"is killed", "kill -KILL $$", std::chrono::seconds(60), CProgramEnd{0, SIGKILL}},
        // Ends only once the test has its answer.
        {"runs on",
         "while [ ! -e '" + go.string() + "' ]; do sleep 0.02; done; touch '" + done.string() + "'",
         std::chrono::milliseconds(100), std::nullopt},
    };
    CDetachedProcessLauncher launcher;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CProgramWatch ended;
        std::string error;
        ASSERT_TRUE(launcher.StartWatched("/bin/sh", {"-c", c.script}, c.watch, ended, error)) << error;
        ASSERT_TRUE(ended.IsValid());
        // Neither the program nor its watcher is a child of ours.
        errno = 0;
        EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), -1);
        EXPECT_EQ(errno, ECHILD);
        pollfd answer{ended.Fd(), POLLIN, 0};
        ASSERT_EQ(poll(&answer, 1, 60000), 1);
        const std::optional<CProgramEnd> end = ended.Read();
        ASSERT_EQ(end.has_value(), c.end.has_value());
        if (end) {
            EXPECT_EQ(end->exitCode, c.end->exitCode);
            EXPECT_EQ(end->signal, c.end->signal);
            EXPECT_EQ(end->Failed(), c.end->Failed());
        }
    }
    std::ofstream(go).put('\n');
    EXPECT_TRUE(WaitFor([&done] { return fs::exists(done); }, std::chrono::seconds(30)));
    EXPECT_EQ((CProgramEnd{4, 0}.Describe()), "exit status 4");
    EXPECT_EQ((CProgramEnd{0, SIGKILL}.Describe()), "signal 9 (Killed)");
}

namespace {

// Makes the listed system calls fail with ENOSYS in this process and every
// process it starts, as an older kernel or a container's filter would.
bool RefuseSystemCalls(const std::vector<int>& calls) {
    std::vector<sock_filter> program = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(struct seccomp_data, nr)),
    };
    for (const int call : calls) {
        program.push_back(BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, static_cast<uint32_t>(call), 0, 1));
        program.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | ENOSYS));
    }
    program.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW));
    const sock_fprog filter{static_cast<unsigned short>(program.size()), program.data()};
    return prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 &&
           prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &filter, 0, 0) == 0;
}

}  // namespace

// A started program has the standard files and nothing else of ours, however
// the descriptors get closed: in one call, by the process's own listing when
// that call is refused, or by number when the listing is refused too.
TEST(CProcessLauncherTest, TheProgramInheritsNoFileButTheStandardThree) {
    const std::pair<const char*, std::vector<int>> cases[] = {
        {"closed in one call", {}},
        {"ranged close refused", {SYS_close_range}},
        {"listing refused too", {SYS_close_range, SYS_getdents64}},
    };
    for (const auto& [name, refused] : cases) {
        SCOPED_TRACE(name);
        CTempDir dir;
        const fs::path report = dir / "open";
        // The program lists which of stderr and a planted descriptor it has.
        const std::string script =
            "r=; for fd in 2 200; do [ -e /proc/self/fd/$fd ] && r=\"$r $fd\"; done; "
            "echo \"$r\" > \"$0.tmp\" && mv \"$0.tmp\" \"$0\"";
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // A descriptor without close-on-exec, as a library might leave one.
            if (dup2(STDERR_FILENO, 200) != 200 || !RefuseSystemCalls(refused)) {
                _exit(2);
            }
            CDetachedProcessLauncher launcher;
            std::string error;
            const bool started = launcher.Start("/bin/sh", {"-c", script, report.string()}, error);
            _exit(started && WaitFor([&report] { return fs::exists(report); }, std::chrono::seconds(20)) ? 0
                                                                                                         : 1);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        ASSERT_EQ(WEXITSTATUS(status), 0) << "2: no filter here, 1: the program did not report";
        std::ifstream in(report);
        std::stringstream text;
        text << in.rdbuf();
        EXPECT_EQ(text.str(), " 2\n");
    }
}
