// A paste into the multi-line boxes of both programs on X11, where an empty
// clipboard is data without any format and Qt 6.4's text control, pasting
// it, reads through a null pointer. Each case of a program's paste suite
// runs in a process of its own on the xcb platform, against an X server
// this test starts, so that a paste that ends the program fails the case
// by name instead of ending the test run.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <csignal>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/CChildProcess.h"
#include "tests/support/WaitFor.h"

namespace {

using namespace std::chrono_literals;

// Budgets for a loaded machine and the sanitizer builds.
constexpr auto kXServerStartLimit = 60s;
constexpr auto kPasteCaseLimit = 180s;

// Xvfb on a display of its own choosing, which it writes on its output once
// it takes connections.
class CVirtualDisplay {
public:
    CVirtualDisplay()
        : m_server(VEXL_XVFB, std::vector<std::string>{"-displayfd", "1", "-nolisten", "tcp", "-screen", "0",
                                                       "1024x768x24"}) {
        WaitFor(
            [this] {
                for (const std::string& line : m_server.Lines()) {
                    if (!line.empty() && std::all_of(line.begin(), line.end(),
                                                     [](unsigned char c) { return std::isdigit(c) != 0; })) {
                        m_name = ":" + line;
                        return true;
                    }
                }
                return false;
            },
            kXServerStartLimit);
    }

    // Ended as its owner ends it, so it takes its socket and lock file
    // along.
    ~CVirtualDisplay() {
        m_server.Signal(SIGTERM);
        m_server.WaitForExit(kXServerStartLimit);
    }
    CVirtualDisplay(const CVirtualDisplay&) = delete;
    CVirtualDisplay& operator=(const CVirtualDisplay&) = delete;

    // ":N", empty when the server did not start.
    const std::string& Name() const { return m_name; }
    std::string Output() const { return JoinedLines(m_server.Lines()); }

private:
    CChildProcess m_server;
    std::string m_name;
};

// Runs `suite` on the display with `arguments`; its exit status and output.
// It runs the case it is given whatever share of this executable's cases
// this process runs. It gets a session bus address that leads nowhere:
// with none at all, the D-Bus library Qt loads tries to start a bus for the
// X display, and keeps a buffer of that failed try to the end of the
// process (a leak to the sanitizers).
std::pair<std::optional<int>, std::vector<std::string>> RunOnX11(const char* suite,
                                                                 const CVirtualDisplay& display,
                                                                 const std::vector<std::string>& arguments) {
    CChildProcess run(suite, arguments,
                      {{"QT_QPA_PLATFORM", "xcb"},
                       {"DISPLAY", display.Name()},
                       {"DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/vexl-paste-bus"},
                       {"GTEST_TOTAL_SHARDS", "1"},
                       {"GTEST_SHARD_INDEX", "0"}});
    const std::optional<int> status = run.WaitForExit(kPasteCaseLimit);
    return {status, run.Lines()};
}

// The cases of a GoogleTest executable, as "Suite.Case", from its list:
// each suite's name ends in a dot, its cases follow indented.
std::vector<std::string> PasteCases(const std::vector<std::string>& listing) {
    std::vector<std::string> cases;
    std::string suite;
    for (const std::string& line : listing) {
        const bool indented = line.rfind("  ", 0) == 0;
        const std::string text = indented ? line.substr(2) : line;
        const std::string word = text.substr(0, text.find(' '));
        if (indented && !suite.empty() && !word.empty()) {
            cases.push_back(suite + word);
        } else if (!indented && !word.empty() && word.back() == '.') {
            suite = word;
        }
    }
    return cases;
}

// Every case of `suite`, each in a process of its own: each must pass.
void ExpectEveryCasePassesOnX11(const char* suite, size_t expectedCases) {
    const CVirtualDisplay display;
    ASSERT_FALSE(display.Name().empty()) << "Xvfb did not start:\n" << display.Output();
    const auto [listed, listing] = RunOnX11(suite, display, {"--gtest_list_tests"});
    ASSERT_EQ(listed, 0) << JoinedLines(listing);
    const std::vector<std::string> cases = PasteCases(listing);
    EXPECT_EQ(cases.size(), expectedCases) << JoinedLines(listing);
    for (const std::string& name : cases) {
        const auto [status, output] = RunOnX11(suite, display, {"--gtest_filter=" + name});
        // A crash ends the case with 128 + its signal (139 for a
        // segmentation fault; 134 where the sanitizers abort).
        EXPECT_TRUE(status == 0 && JoinedLines(output).find("[  PASSED  ] 1 test.") != std::string::npos)
            << name << " on " << display.Name() << " ended with status "
            << (status ? std::to_string(*status) : std::string("none (still running)")) << ":\n"
            << JoinedLines(output);
    }
}

TEST(PasteOnX11, ThePositionsServiceContactsTakeAPasteOnlyFromAClipboardWithData) {
    ExpectEveryCasePassesOnX11(VEXL_PASTE_POSITION, 3);
}

TEST(PasteOnX11, TheEditorsKeySheetTextBoxesTakeAPasteOnlyFromAClipboardWithData) {
    ExpectEveryCasePassesOnX11(VEXL_PASTE_EDITOR, 3);
}

}  // namespace
