// The editor as a program: its command line and SIGTERM.
#include <chrono>
#include <csignal>

#include <gtest/gtest.h>

#include "tests/support/CChildProcess.h"
#include "tests/support/CTempDir.h"

using namespace std::chrono_literals;

namespace {

TEST(KelvowinProgramTest, SigtermTakesTheExitCommand) {
    CTempDir root;
    CChildProcess editor(VEXL_KELVOWIN, {"--root", root.Path().string(), "NoTimer"},
                         {{"QT_QPA_PLATFORM", "offscreen"}});
    ASSERT_TRUE(editor.WaitForLine("kelvowin: started", 30s));
    editor.Signal(SIGTERM);
    EXPECT_EQ(editor.WaitForExit(30s).value_or(-1), 0);
    EXPECT_TRUE(editor.WaitForLine("SIGTERM received", 1s));
}

TEST(KelvowinProgramTest, HelpVersionAndBadOptions) {
    const struct {
        std::vector<std::string> arguments;
        int status;
        const char* line;
    } cases[] = {
        {{"--help"}, 0, "Usage: kelvowin [--root DIR] [NoTimer | SCREEN]"},
        {{"--version"}, 0, "kelvowin 1."},
        {{"--bogus"}, 2, "kelvowin: unknown option --bogus"},
        {{"--root", "/nonexistent/vexl"}, 1, "cannot be read"},
    };
    for (const auto& c : cases) {
        CChildProcess editor(VEXL_KELVOWIN, c.arguments, {{"QT_QPA_PLATFORM", "offscreen"}});
        EXPECT_EQ(editor.WaitForExit(30s).value_or(-1), c.status) << c.arguments.front();
        EXPECT_TRUE(editor.WaitForLine(c.line, 1s)) << c.arguments.front();
    }
}

}  // namespace
