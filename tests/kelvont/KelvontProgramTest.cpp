// The built position program, run as an operator or a service manager runs
// it: options, Demo Mode on a sample root, and the orderly exit on a signal.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/support/CChildProcess.h"
#include "tests/support/CDatagramBuilder.h"
#include "tests/support/CTempDir.h"
#include "tests/support/LoopbackUdp.h"
#include "tools/SampleConfig.h"

namespace {

using namespace std::chrono_literals;

constexpr auto kStartLimit = 30s;
constexpr auto kExitLimit = 30s;
// The local control's command that shows a screen.
constexpr int32_t kChangeScreenCommand = 28;
// The worker threads stop in this order on every way out.
constexpr const char* kStopOrderLine =
    "kelvont: worker threads stopped: receive, diagnostics, status, start-up, second transmit, first "
    "transmit";

bool HasLine(const std::vector<std::string>& lines, const std::string& text) {
    return std::any_of(lines.begin(), lines.end(),
                       [&](const std::string& line) { return line.find(text) != std::string::npos; });
}

// The records of an "errors.log" image as "code@location active raised",
// oldest first; empty when the file is missing or not 100004 bytes long.
std::vector<std::string> ErrorLogRecords(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    constexpr size_t kRecords = 5000;
    constexpr size_t kRecordSize = 20;
    if (bytes.size() != 4 + kRecords * kRecordSize) {
        return {};
    }
    auto word = [&](size_t at) { return static_cast<uint32_t>(bytes[at] | bytes[at + 1] << 8); };
    auto dword = [&](size_t at) { return word(at) | word(at + 2) << 16; };
    const uint32_t count = word(0);
    const uint32_t next = word(2);
    std::vector<std::string> records;
    for (uint32_t i = 0; i < count; ++i) {
        const size_t at = 4 + ((count == kRecords ? next + i : i) % kRecords) * kRecordSize;
        records.push_back(std::to_string(dword(at)) + "@" + std::to_string(word(at + 6)) + " " +
                          std::to_string(dword(at + 12)) + " " + std::to_string(dword(at + 8)));
    }
    return records;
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
        EXPECT_TRUE(HasLine(program.Lines(), c.output)) << JoinedLines(program.Lines());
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
        ASSERT_TRUE(program.WaitForLine("kelvont: running", kStartLimit)) << JoinedLines(program.Lines());
        EXPECT_TRUE(
            HasLine(program.Lines(),
                    "kelvont: running, group SAMPLE, 5 screens open, home screen DISPATCH, Demo Mode"))
            << JoinedLines(program.Lines());

        program.Signal(c.signal);
        EXPECT_EQ(program.WaitForExit(kExitLimit), 0);
        const std::vector<std::string> lines = program.Lines();
        EXPECT_TRUE(HasLine(lines, "kelvont: no card device open")) << JoinedLines(lines);
        EXPECT_TRUE(HasLine(lines, c.line)) << JoinedLines(lines);
        EXPECT_TRUE(HasLine(lines, kStopOrderLine)) << JoinedLines(lines);
        // The exit saved the local volumes in the group's folder.
        EXPECT_TRUE(std::filesystem::exists(volumes));
        // The packet log lies in the program's folder under the root.
        EXPECT_TRUE(std::filesystem::exists(dir / "root" / "PROGRAM" / "Messages.txt"));
    }
}

// Whether a library whose file name holds `name` is mapped into the process.
bool MapsLibrary(pid_t pid, const std::string& name) {
    std::ifstream maps("/proc/" + std::to_string(pid) + "/maps");
    std::string line;
    while (std::getline(maps, line)) {
        if (line.find(name) != std::string::npos) {
            return true;
        }
    }
    return false;
}

// The web engine is some 25 MB of a position's memory, and more with the
// OpenGL context made for it: a position maps it only once a browser key
// is shown or has a page to show. A position whose screens hold no browser
// key never maps it; the sample's SITE INFO key lies on the E911 screen,
// hidden at start, and the engine comes when that screen is first shown
// (here by the local control's change screen command).
TEST(KelvontProgram, MapsTheWebEngineOnlyOnceABrowserKeyIsShown) {
    const struct {
        const char* root;
        bool browserKey;
    } cases[] = {{"generated", false}, {"sample", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.root);
        CTempDir dir;
        std::string error;
        ASSERT_TRUE(c.browserKey ? WriteSampleRoot(dir / "root", error)
                                 : WriteGeneratedRoot(dir / "root", "BIG", 20, 40, error))
            << error;
        const uint16_t commandPort = FreeUdpPort();
        CChildProcess program(
            KELVONT_PROGRAM,
            {"--root", (dir / "root").string(), "--demo", "--device", (dir / "cicdev").string()},
            {{"QT_QPA_PLATFORM", "offscreen"},
             {"VEXL_UDP_COMMAND_PORT", std::to_string(commandPort)},
             {"VEXL_UDP_EVENT_PORT", std::to_string(FreeUdpPort())}});
        ASSERT_TRUE(program.WaitForLine("kelvont: running", kStartLimit)) << JoinedLines(program.Lines());
        EXPECT_FALSE(MapsLibrary(program.Pid(), "libQt6WebEngineCore"));
        EXPECT_FALSE(
            MapsLibrary(program.Pid(), std::filesystem::path(VEXL_BROWSER_LIBRARY).filename().string()));
        if (c.browserKey) {
            ASSERT_TRUE(SendLoopbackDatagram(commandPort,
                                             CDatagramBuilder(kChangeScreenCommand).Text("E911", 24).Done()));
            // Loaded from the folder of the program's own libraries.
            const std::string loaded = "Browser: the web library " +
                                       std::filesystem::weakly_canonical(VEXL_BROWSER_LIBRARY).string() +
                                       " is loaded";
            ASSERT_TRUE(program.WaitForLine(loaded, kStartLimit)) << JoinedLines(program.Lines());
            EXPECT_TRUE(MapsLibrary(program.Pid(), "libQt6WebEngineCore"));
        }
        program.Signal(SIGTERM);
        EXPECT_EQ(program.WaitForExit(kExitLimit), 0) << JoinedLines(program.Lines());
    }
}

// The card driver daemon serving the socket of a sample root.
class KelvontWithDaemon : public testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(WriteSampleRoot(m_dir / "root", error)) << error;
        ASSERT_TRUE(m_daemon.WaitForLine("ovandra: serving", kStartLimit)) << JoinedLines(m_daemon.Lines());
    }
    void TearDown() override {
        m_daemon.Signal(SIGTERM);
        EXPECT_EQ(m_daemon.WaitForExit(kExitLimit), 0);
    }
    CChildProcess StartOnTheDaemon(std::vector<std::string> arguments) {
        arguments.insert(arguments.end(), {"--root", (m_dir / "root").string(), "--device", m_socket});
        return StartKelvont(arguments);
    }

    CTempDir m_dir;
    const std::string m_socket = (m_dir / "cicdev").string();
    // Where a rack links to the card's far side; until one does, what the
    // position sends is lost.
    const std::string m_rack = (m_dir / "rack").string();
    CChildProcess m_daemon{OVANDRA_PROGRAM, {"--socket", m_socket, "--rack", m_rack}};
};

// The program opens the card device the daemon serves; SIGTERM ends it in
// order all the same.
TEST_F(KelvontWithDaemon, OpensTheCardDeviceTheDaemonServes) {
    // Without --demo: a question asked would hold the program up.
    CChildProcess program = StartOnTheDaemon({});
    ASSERT_TRUE(program.WaitForLine("kelvont: card device open: " + m_socket, kStartLimit))
        << JoinedLines(program.Lines());
    program.Signal(SIGTERM);
    EXPECT_EQ(program.WaitForExit(kExitLimit), 0);
    const std::vector<std::string> lines = program.Lines();
    EXPECT_FALSE(HasLine(lines, "Demo Mode")) << JoinedLines(lines);
    EXPECT_TRUE(HasLine(lines, kStopOrderLine)) << JoinedLines(lines);
}

// No rack answers behind the daemon: the start-up thread's logon gets no
// reply and it asks the operator. --demo answers Demo Mode and the screens
// open; without it the question waits on the screen, and SIGTERM closes it
// as Exit and ends the program in order.
TEST_F(KelvontWithDaemon, AsksWhenTheInterfaceCardDoesNotAnswer) {
    {
        CChildProcess program = StartOnTheDaemon({"--demo"});
        ASSERT_TRUE(program.WaitForLine("kelvont: running", kStartLimit)) << JoinedLines(program.Lines());
        EXPECT_TRUE(HasLine(program.Lines(), "kelvont: card device open: " + m_socket));
        EXPECT_TRUE(HasLine(program.Lines(), ", Demo Mode")) << JoinedLines(program.Lines());
        program.Signal(SIGTERM);
        EXPECT_EQ(program.WaitForExit(kExitLimit), 0);
        EXPECT_TRUE(HasLine(program.Lines(), kStopOrderLine)) << JoinedLines(program.Lines());
    }
    {
        CChildProcess program = StartOnTheDaemon({});
        ASSERT_TRUE(program.WaitForLine("kelvont: the interface card does not answer: asking the operator",
                                        kStartLimit))
            << JoinedLines(program.Lines());
        program.Signal(SIGTERM);
        EXPECT_EQ(program.WaitForExit(kExitLimit), 0);
        const std::vector<std::string> lines = program.Lines();
        EXPECT_FALSE(HasLine(lines, "kelvont: running")) << JoinedLines(lines);
        EXPECT_TRUE(HasLine(lines, kStopOrderLine)) << JoinedLines(lines);
    }
}

// The errors raised in a run are kept in "errors.log" when a signal ends
// it, and the next run adds its own after them, the old ones as history
// (inactive): here the interface card's silence, 131 at the local CIC.
TEST_F(KelvontWithDaemon, KeepsTheErrorsOfEachRunInTheErrorLog) {
    const auto errorLog = m_dir / "root" / "GROUPS" / "errors.log";
    std::vector<std::string> first;
    for (int run = 1; run <= 2; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        CChildProcess program = StartOnTheDaemon({"--demo"});
        ASSERT_TRUE(program.WaitForLine("kelvont: running", kStartLimit)) << JoinedLines(program.Lines());
        program.Signal(SIGTERM);
        EXPECT_EQ(program.WaitForExit(kExitLimit), 0);

        const std::vector<std::string> records = ErrorLogRecords(errorLog);
        ASSERT_FALSE(records.empty()) << JoinedLines(program.Lines());
        EXPECT_TRUE(records.back().starts_with("131@65534 1 ")) << JoinedLines(records);
        if (run == 1) {
            first = records;
            continue;
        }
        ASSERT_EQ(records.size(), 2 * first.size()) << JoinedLines(records);
        for (size_t i = 0; i < first.size(); ++i) {
            std::string history = first[i];
            history.replace(history.find(" 1 "), 3, " 0 ");
            EXPECT_EQ(records[i], history);
        }
    }
}

// A rack answers behind the daemon: the position logs on to its interface
// card and PIC, takes the controlling role the map gives it, configures the
// cards and runs with its screens open, asking nothing.
TEST_F(KelvontWithDaemon, StartsUpAgainstARackAndRuns) {
    CChildProcess rack(VEXL_RACK_PROGRAM,
                       {"--root", (m_dir / "root").string(), "--position", "POS 1=" + m_rack});
    ASSERT_TRUE(rack.WaitForLine("vexl-rack: ready", kStartLimit)) << JoinedLines(rack.Lines());

    CChildProcess program = StartOnTheDaemon({});
    ASSERT_TRUE(program.WaitForLine("kelvont: running", kStartLimit)) << JoinedLines(program.Lines());
    program.Signal(SIGTERM);
    EXPECT_EQ(program.WaitForExit(kExitLimit), 0);
    const std::vector<std::string> lines = program.Lines();
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& line) {
        return line.ends_with("kelvont: running, group SAMPLE, 5 screens open, home screen DISPATCH");
    })) << JoinedLines(lines);
    EXPECT_FALSE(HasLine(lines, "asking the operator")) << JoinedLines(lines);
    EXPECT_TRUE(HasLine(lines, kStopOrderLine)) << JoinedLines(lines);

    rack.Signal(SIGTERM);
    EXPECT_EQ(rack.WaitForExit(kExitLimit), 0);
}

}  // namespace
