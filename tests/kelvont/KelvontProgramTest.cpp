// The built position program, run as an operator or a service manager runs
// it: options, Demo Mode on a sample root, and the orderly exit on a signal.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/CChildProcess.h"
#include "tests/support/CTempDir.h"
#include "tools/SampleConfig.h"

namespace {

using namespace std::chrono_literals;

constexpr auto kStartLimit = 30s;
constexpr auto kExitLimit = 30s;
// The worker threads stop in this order on every way out.
constexpr const char* kStopOrderLine =
    "kelvont: worker threads stopped: receive, diagnostics, status, start-up, second transmit, first "
    "transmit";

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

// No card device answers (the socket path is one nothing serves), --demo
// takes Demo Mode, and SIGTERM or SIGINT then takes the Exit command's
// road: the worker threads stop in their order, the files are saved and
// the program ends with status 0.
TEST(KelvontProgram, RunsInDemoModeAndEndsInOrderOnASignal) {
    const struct {
        int signal;
        const char* line;
    } cases[] = {{SIGTERM, "kelvont: SIGTERM received, exiting"},
                 {SIGINT, "kelvont: SIGINT received, exiting"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        CTempDir dir;
        std::string error;
        ASSERT_TRUE(WriteSampleRoot(dir / "root", error)) << error;
        const auto volumes = dir / "root" / "GROUPS" / "SAMPLE" / "VULOCAL.SET";
        ASSERT_FALSE(std::filesystem::exists(volumes));

        CChildProcess program = StartKelvont(
            {"--root", (dir / "root").string(), "--demo", "--device", (dir / "cicdev").string()});
        ASSERT_TRUE(program.WaitForLine("kelvont: running", kStartLimit)) << Joined(program.Lines());
        EXPECT_TRUE(
            HasLine(program.Lines(),
                    "kelvont: running, group SAMPLE, 3 screens open, home screen DISPATCH, Demo Mode"))
            << Joined(program.Lines());

        program.Signal(c.signal);
        EXPECT_EQ(program.WaitForExit(kExitLimit), 0);
        const std::vector<std::string> lines = program.Lines();
        EXPECT_TRUE(HasLine(lines, "kelvont: no card device open")) << Joined(lines);
        EXPECT_TRUE(HasLine(lines, c.line)) << Joined(lines);
        EXPECT_TRUE(HasLine(lines, kStopOrderLine)) << Joined(lines);
        // The exit saved the local volumes in the group's folder.
        EXPECT_TRUE(std::filesystem::exists(volumes));
        // The packet log lies in the program's folder under the root.
        EXPECT_TRUE(std::filesystem::exists(dir / "root" / "PROGRAM" / "Messages.txt"));
    }
}

// With the card driver daemon serving the socket the program opens the
// card device and asks nothing; SIGTERM ends it in order all the same.
TEST(KelvontProgram, OpensTheCardDeviceTheDaemonServes) {
    CTempDir dir;
    std::string error;
    ASSERT_TRUE(WriteSampleRoot(dir / "root", error)) << error;
    const std::string socket = (dir / "cicdev").string();
    CChildProcess daemon(OVANDRA_PROGRAM, {"--socket", socket});
    ASSERT_TRUE(daemon.WaitForLine("ovandra: serving", kStartLimit)) << Joined(daemon.Lines());

    // Without --demo: a question asked would hold the program up.
    CChildProcess program = StartKelvont({"--root", (dir / "root").string(), "--device", socket});
    ASSERT_TRUE(program.WaitForLine("kelvont: card device open: " + socket, kStartLimit))
        << Joined(program.Lines());
    program.Signal(SIGTERM);
    EXPECT_EQ(program.WaitForExit(kExitLimit), 0);
    const std::vector<std::string> lines = program.Lines();
    EXPECT_FALSE(HasLine(lines, "Demo Mode")) << Joined(lines);
    EXPECT_TRUE(HasLine(lines, kStopOrderLine)) << Joined(lines);

    daemon.Signal(SIGTERM);
    EXPECT_EQ(daemon.WaitForExit(kExitLimit), 0);
}

// The daemon serves the card device but no rack answers behind it: the
// start-up thread's logon gets no reply and it asks the operator. --demo
// answers Demo Mode and the screens open; without it the question waits on
// the screen, and SIGTERM closes it as Exit and ends the program in order.
TEST(KelvontProgram, AsksWhenTheInterfaceCardDoesNotAnswer) {
    CTempDir dir;
    std::string error;
    ASSERT_TRUE(WriteSampleRoot(dir / "root", error)) << error;
    const std::string socket = (dir / "cicdev").string();
    CChildProcess daemon(OVANDRA_PROGRAM, {"--socket", socket});
    ASSERT_TRUE(daemon.WaitForLine("ovandra: serving", kStartLimit)) << Joined(daemon.Lines());

    {
        CChildProcess program =
            StartKelvont({"--root", (dir / "root").string(), "--demo", "--device", socket});
        ASSERT_TRUE(program.WaitForLine("kelvont: running", kStartLimit)) << Joined(program.Lines());
        EXPECT_TRUE(HasLine(program.Lines(), "kelvont: card device open: " + socket));
        EXPECT_TRUE(HasLine(program.Lines(), ", Demo Mode")) << Joined(program.Lines());
        program.Signal(SIGTERM);
        EXPECT_EQ(program.WaitForExit(kExitLimit), 0);
        EXPECT_TRUE(HasLine(program.Lines(), kStopOrderLine)) << Joined(program.Lines());
    }
    {
        CChildProcess program = StartKelvont({"--root", (dir / "root").string(), "--device", socket});
        ASSERT_TRUE(program.WaitForLine("kelvont: the interface card does not answer: asking the operator",
                                        kStartLimit))
            << Joined(program.Lines());
        program.Signal(SIGTERM);
        EXPECT_EQ(program.WaitForExit(kExitLimit), 0);
        const std::vector<std::string> lines = program.Lines();
        EXPECT_FALSE(HasLine(lines, "kelvont: running")) << Joined(lines);
        EXPECT_TRUE(HasLine(lines, kStopOrderLine)) << Joined(lines);
    }

    daemon.Signal(SIGTERM);
    EXPECT_EQ(daemon.WaitForExit(kExitLimit), 0);
}

}  // namespace
