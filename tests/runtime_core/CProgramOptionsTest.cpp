/*
 * Checks how command-line arguments become a CProgramOptions value, and which root folders are
 * accepted. Parse reports its outcome in the action field: the options count when it is Run, and
 * the error text gives the reason when it is Error. Most cases are table rows run through one
 * loop, so a new spelling needs only a new row.
 */
#include "runtime/core/app/CProgramOptions.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <string>
#include <vector>

#include "tests/support/CTempDir.h"

namespace {

using Action = CProgramOptions::Action;

TEST(CProgramOptions, TakesEachOptionInBothSpellings) {
    struct Case {
        std::vector<std::string> arguments;
        std::string root;
        bool demo;
        std::string device;
        std::string soundInput = "";
    };
    // Both spellings, with a space or with an equals sign, must give the same fields. When an
    // option is repeated the last value wins, so /tmp/b replaces /tmp/a.
    const Case cases[] = {
        {{}, "", false, ""},
        {{"--sound-input", "calls.wav", "--demo"}, "", true, "", "calls.wav"},
        {{"--sound-input=/tmp/x.wav"}, "", false, "", "/tmp/x.wav"},
        {{"--demo"}, "", true, ""},
        {{"--root", "/srv/vexl", "--demo"}, "/srv/vexl", true, ""},
        {{"--root=/srv/vexl", "--device=/tmp/dev.sock"}, "/srv/vexl", false, "/tmp/dev.sock"},
        {{"--device", "/tmp/a", "--device", "/tmp/b"}, "", false, "/tmp/b"},
        // A value that looks like an option is still the value.
        {{"--root", "--demo"}, "--demo", false, ""},
    };
    for (const Case& c : cases) {
        const CProgramOptions options = CProgramOptions::Parse(c.arguments);
        // Adds the row's arguments to any failure message, as all rows share the same checks.
        SCOPED_TRACE(testing::PrintToString(c.arguments));
        EXPECT_EQ(options.action, Action::Run) << options.error;
        EXPECT_EQ(options.root.string(), c.root);
        EXPECT_EQ(options.demo, c.demo);
        EXPECT_EQ(options.device, c.device);
        EXPECT_EQ(options.soundInput, c.soundInput);
    }
}

TEST(CProgramOptions, HelpAndVersionWinOverWhatFollows) {
    // Parsing stops at --help, so the unknown option behind it is not reported as an error.
    EXPECT_EQ(CProgramOptions::Parse({"--help", "--bogus"}).action, Action::Help);
    EXPECT_EQ(CProgramOptions::Parse({"--demo", "-h"}).action, Action::Help);
    EXPECT_EQ(CProgramOptions::Parse({"--version"}).action, Action::Version);
    EXPECT_EQ(CProgramOptions::VersionLine(), std::string("kelvont ") + VEXL_VERSION_STRING + "\n");
    EXPECT_NE(CProgramOptions::Usage().find("--device PATH"), std::string::npos);
}

TEST(CProgramOptions, RefusesBadArgumentsWithTheReason) {
    struct Case {
        std::vector<std::string> arguments;
        std::string error;
    };
    // An empty value after the equals sign is refused like a missing one. --demo takes no value,
    // so --demo=1 is unknown as a whole and is quoted in full.
    const Case cases[] = {
        {{"--bogus"}, "unknown option --bogus"},
        {{"-demo"}, "unknown option -demo"},
        {{"--root"}, "option --root needs a folder"},
        {{"--root="}, "option --root needs a folder"},
        {{"--sound-input"}, "option --sound-input needs a sound file"},
        {{"--demo", "--device"}, "option --device needs a socket path"},
        {{"samples"}, "unexpected argument samples"},
        {{"--demo=1"}, "unknown option --demo=1"},
    };
    for (const Case& c : cases) {
        const CProgramOptions options = CProgramOptions::Parse(c.arguments);
        SCOPED_TRACE(testing::PrintToString(c.arguments));
        EXPECT_EQ(options.action, Action::Error);
        EXPECT_EQ(options.error, c.error);
    }
}

TEST(CProgramOptions, ParsesArgvAfterTheProgramName) {
    // The array has no closing null pointer, so parsing must go by the count of 4, which includes
    // the program name.
    const char* argv[] = {"kelvont", "--root", "/r", "--demo"};
    const CProgramOptions options = CProgramOptions::Parse(4, argv);
    EXPECT_EQ(options.root, "/r");
    EXPECT_TRUE(options.demo);
}

TEST(CheckRootFolder, AcceptsAReadableFolderOnly) {
    CTempDir dir;
    // An empty string means the folder is accepted; anything else is the message for the user.
    EXPECT_EQ(CheckRootFolder(dir.Path()), "");

    const std::string missing = CheckRootFolder(dir / "missing");
    EXPECT_NE(missing.find("cannot read the root folder " + (dir / "missing").string()), std::string::npos)
        << missing;

    std::ofstream(dir / "file") << "x";
    EXPECT_EQ(CheckRootFolder(dir / "file"),
              "the root folder " + (dir / "file").string() + " is not a folder");

    // Permission bits do not stop the superuser, so the check would fail there. The mode is put
    // back afterwards so that the temporary folder can be cleared.
    if (::geteuid() != 0) {  // root reads any folder
        std::filesystem::create_directory(dir / "locked");
        ::chmod((dir / "locked").c_str(), 0);
        EXPECT_NE(CheckRootFolder(dir / "locked").find("Permission denied"), std::string::npos);
        ::chmod((dir / "locked").c_str(), 0700);
    }
}

}  // namespace
