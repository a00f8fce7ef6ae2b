// The editor as a program: its command line and SIGTERM.
#include <chrono>
#include <csignal>
#include <filesystem>

#include <gtest/gtest.h>

#include "model/screens/CScreenFile.h"
#include "platform/FileSystem.h"
#include "tests/editor_shell/EditorFixture.h"
#include "tests/support/CChildProcess.h"
#include "tests/support/CTempDir.h"
#include "tools/SampleConfig.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

TEST(KelvowinProgramTest, SigtermEndsTheEditor) {
    CTempDir root;
    CChildProcess editor(VEXL_KELVOWIN, {"--root", root.Path().string(), "NoTimer"},
                         {{"QT_QPA_PLATFORM", "offscreen"}});
    ASSERT_TRUE(editor.WaitForLine("kelvowin: started", 30s));
    editor.Signal(SIGTERM);
    EXPECT_EQ(editor.WaitForExit(30s).value_or(-1), 0);
    EXPECT_TRUE(editor.WaitForLine("SIGTERM received", 1s));
}

std::string KelvowinOutput(const CChildProcess& editor) {
    std::string text;
    for (const std::string& line : editor.Lines()) {
        text += line + "\n";
    }
    return text;
}

// A signal asks nothing, however many changes are unsaved: the changed
// screen (here one that lost, on opening, a key whose control cannot be
// made) is kept in a recovery copy beside its file, the log says where, the
// saved file keeps its bytes, and the editor ends. So it goes once the
// editor runs, the screen open and changed (a user answered the message
// that shows the command line), and during the start-up, while nobody
// answers that message.
TEST(KelvowinProgramTest, SigtermKeepsAChangedScreenBesideItsFileAndEnds) {
    const struct {
        const char* when;
        const char* program;
        const char* signalAfter;  // the line after which the signal goes
    } cases[] = {
        {"once the editor runs", VEXL_KELVOWIN_USER, "kelvowin: started on"},
        {"during the start-up", VEXL_KELVOWIN, "cannot be made is dropped"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.when);
        CTempDir root;
        std::string error;
        ASSERT_TRUE(WriteSampleRoot(root.Path(), error)) << error;
        RegisterKeyControl(root.Path());
        const fs::path screen = ResolveCaseInsensitive(
            SampleGroupsFolder(root.Path()) / std::string(kSampleGroup), "DISPATCH.SCN");
        const size_t keys = GiveKeyAMissingControl(screen);
        ASSERT_GE(keys, 3U);
        std::vector<uint8_t> saved;
        ASSERT_TRUE(ReadWholeFile(screen, saved));

        // The screen named on the command line opens, changed, before the
        // message that shows the command line.
        CChildProcess editor(c.program, {"--root", root.Path().string(), screen.string()},
                             {{"QT_QPA_PLATFORM", "offscreen"}});
        ASSERT_TRUE(editor.WaitForLine(c.signalAfter, 60s)) << KelvowinOutput(editor);
        editor.Signal(SIGTERM);
        EXPECT_EQ(editor.WaitForExit(60s).value_or(-1), 0) << KelvowinOutput(editor);
        // Nothing was asked: the only box is the command line's.
        for (const std::string& line : editor.Lines()) {
            EXPECT_TRUE(line.find("kelvowin-user: box ") == std::string::npos ||
                        line.starts_with("kelvowin-user: box CommandLine: "))
                << line;
        }
        const fs::path copy = screen.string() + ".recovered";
        EXPECT_TRUE(editor.WaitForLine("are kept in " + copy.string(), 1s)) << KelvowinOutput(editor);
        CScreenFile kept;
        ASSERT_TRUE(kept.LoadFile(copy));
        EXPECT_EQ(kept.Keys().size(), keys - 1);
        std::vector<uint8_t> after;
        ASSERT_TRUE(ReadWholeFile(screen, after));
        EXPECT_EQ(after, saved);
    }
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
