#include "platform/CProcessLauncher.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cerrno>
#include <chrono>
#include <fstream>

#include "platform/CDetachedProcessLauncher.h"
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
    }
}
