/*
 * Runs a launcher that hands its work to a recording one, and checks that its extra options are
 * appended when the program restarts itself but left off when it starts a sibling.
 */
#include "runtime/core/app/CRestartOptionsLauncher.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/CRecordingProcessLauncher.h"

namespace {

using Arguments = std::vector<std::string>;

TEST(CRestartOptionsLauncher, GivesTheOwnOptionsToTheRestartOnly) {
    CRecordingProcessLauncher recorder;
    CRestartOptionsLauncher launcher(recorder, {"--demo"});
    std::string error;
    EXPECT_TRUE(launcher.RestartSelf("/srv/vexl", error));
    EXPECT_TRUE(launcher.StartSibling("kelvowin", "/srv/vexl", error));

    // Fewer than two launches must end the test here, because the lines below index both entries.
    ASSERT_EQ(recorder.launches.size(), 2U);
    EXPECT_EQ(recorder.launches[0].program, CProcessLauncher::OwnExecutable());
    EXPECT_EQ(recorder.launches[0].arguments, (Arguments{"--root", "/srv/vexl", "--demo"}));
    EXPECT_EQ(recorder.launches[1].program.filename(), "kelvowin");
    EXPECT_EQ(recorder.launches[1].arguments, (Arguments{"--root", "/srv/vexl"}));

    // A failure comes back with its reason.
    recorder.failWith = "no such program";
    EXPECT_FALSE(launcher.RestartSelf("/srv/vexl", error));
    EXPECT_EQ(error, "no such program");
}

}  // namespace
