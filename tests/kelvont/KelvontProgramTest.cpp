// The built position program, run as an operator or a service manager runs
// it.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "tests/support/CChildProcess.h"
#include "tests/support/CTempDir.h"

namespace {

using namespace std::chrono_literals;

constexpr auto kExitLimit = 30s;

bool HasLine(const std::vector<std::string>& lines, const std::string& text) {
    return std::any_of(lines.begin(), lines.end(),
                       [&](const std::string& line) { return line.find(text) != std::string::npos; });
}

std::string Joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) {
        text += line + "\n";
    }
    return text;
}

CChildProcess StartKelvont(const std::vector<std::string>& arguments) {
    return CChildProcess(KELVONT_PROGRAM, arguments, {{"QT_QPA_PLATFORM", "offscreen"}});
}

TEST(KelvontProgram, AnswersOptionsWithoutStarting) {
    CTempDir dir;
    struct Case {
        std::vector<std::string> arguments;
        int status;
        std::string output;
    };
    const Case cases[] = {
        {{"--help"}, 0, "usage: kelvont [--root DIR] [--demo] [--device PATH]"},
        {{"--version"}, 0, std::string("kelvont ") + VEXL_VERSION_STRING},
        {{"--demo", "--colour"}, 2, "kelvont: unknown option --colour"},
        {{"--root"}, 2, "kelvont: option --root needs a folder"},
        {{"--root", (dir / "absent").string()},
         1,
         "kelvont: cannot read the root folder " + (dir / "absent").string()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.arguments));
        CChildProcess program = StartKelvont(c.arguments);
        EXPECT_EQ(program.WaitForExit(kExitLimit), c.status);
        EXPECT_TRUE(HasLine(program.Lines(), c.output)) << Joined(program.Lines());
    }
}

}  // namespace
