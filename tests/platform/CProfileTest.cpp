/*
 * Checks that CProfile reads and edits INI text by fixed rules: names match without regard to
 * case, the first match wins, and a write touches one line only. Tests write exact bytes into a
 * temporary folder, go through CProfile, and then compare values or the whole file. A CProfile
 * goes back to the file on every call, while the CProfileValues from ReadValues is a snapshot that
 * later writes or a removal do not change. Refused writes must leave what is on disk as it was and
 * be logged.
 */
#include "platform/CProfile.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "platform/CRootFolder.h"
#include "tests/support/CLogCapture.h"
#include "tests/support/CRootFolderGuard.h"
#include "tests/support/CTempDir.h"

namespace fs = std::filesystem;

namespace {

// Binary mode keeps line ends and the byte order mark exactly as given. The temporary stream
// closes at the end of the statement, so the text is on disk before a profile reads it.
void WriteProfileText(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// A hand-written profile with the things technicians leave in one.
const char* const kFixture =
    "\xEF\xBB\xBF[screen]\r\n"
    "alwaysontop=0\r\n"
    "; position layout\r\n"
    "[ZqtRun]\r\n"
    "  HalfScreen = 0  \r\n"
    "zqtheight=384 pixels\r\n"
    "width=-12\r\n"
    "halfscreen=1\r\n"
    "just a note\r\n"
    "big=99999999999\r\n"
    "word=abc\r\n"
    "plus=+7\r\n"
    "empty=\r\n"
    "quoted=\"C:\\VEXL\\PROGRAM\"\r\n"
    "spaced=  two words  \r\n"
    ";alwaysontop=0\r\n"
    "\r\n"
    "[screen]\r\n"
    "alwaysontop=1\r\n"
    "[zqtrun]\r\n"
    "width=800\r\n";

}  // namespace

// The fixture starts with a byte order mark directly before "[screen]". If it were not skipped,
// that header would go unrecognised and alwaysontop would come from the later [screen] section as
// 1 instead of 0.
TEST(CProfileTest, ReadsAsTheProfileCallsDo) {
    CTempDir dir;
    WriteProfileText(dir / "kelvont.ini", kFixture);
    const CProfile profile(dir / "kelvont.ini");

    struct IntCase {
        const char* section;
        const char* key;
        int expected;
    };
    // The default passed is 55, a number found nowhere in the fixture, so a result of 55 proves
    // that the default was used. For "384 pixels" reading stops at the blank and gives 384, while
    // 99999999999 is beyond a 32-bit int and is not cut down to fit.
    const IntCase ints[] = {
        {"zqtrun", "halfscreen", 0},    // trimmed, case-free, the first of two keys
        {"ZQTRUN", "ZQTHEIGHT", 384},   // leading digits only
        {"zqtrun", "width", -12},       // the first of two sections
        {"zqtrun", "plus", 7},          //
        {"zqtrun", "word", 55},         // not a number: the default
        {"zqtrun", "big", 55},          // does not fit: the default
        {"zqtrun", "empty", 55},        //
        {"zqtrun", "missing", 55},      //
        {"zqtrun", "just a note", 55},  // a line without '='
        {"zqtrun", "alwaysontop", 55},  // commented out
        {"screen", "alwaysontop", 0},   //
        {"nosuch", "alwaysontop", 55},  //
    };
    // The values read at once follow the same rules as the calls that read
    // the file for every key.
    const CProfileValues values = profile.ReadValues();
    for (const auto& c : ints) {
        EXPECT_EQ(profile.GetInt(c.section, c.key, 55), c.expected) << c.section << "/" << c.key;
        EXPECT_EQ(values.GetInt(c.section, c.key, 55), c.expected) << c.section << "/" << c.key;
    }
    // One pair of surrounding quotes is removed, and blanks around an unquoted value are trimmed.
    EXPECT_EQ(profile.GetString("zqtrun", "quoted", "x"), "C:\\VEXL\\PROGRAM");
    EXPECT_EQ(profile.GetString("zqtrun", "spaced", "x"), "two words");
    // A key with nothing after '=' counts as present for strings, so the result is empty and not
    // "x". GetInt treats the same key as having no number and returns its default.
    EXPECT_EQ(profile.GetString("zqtrun", "empty", "x"), "");
    EXPECT_EQ(profile.GetString("zqtrun", "missing", "x"), "x");
    EXPECT_EQ(values.GetString("zqtrun", "quoted", "x"), "C:\\VEXL\\PROGRAM");
    EXPECT_EQ(values.GetString("zqtrun", "spaced", "x"), "two words");
    EXPECT_EQ(values.GetString("zqtrun", "missing", "x"), "x");
    EXPECT_TRUE(profile.Exists());
    EXPECT_TRUE(values.Exists());
}

TEST(CProfileTest, ValuesReadAtOnceStayAsTheFileWasThen) {
    CTempDir dir;
    WriteProfileText(dir / "kelvont.ini", "[zqtrun]\nwidth=800\n");
    const CProfile profile(dir / "kelvont.ini");
    const CProfileValues before = profile.ReadValues();
    // The write goes through the same profile object, which shows that the object itself keeps no
    // old values: the next ReadValues sees 640.
    ASSERT_TRUE(profile.WriteInt("zqtrun", "width", 640));
    EXPECT_EQ(before.GetInt("zqtrun", "width", 0), 800);
    EXPECT_EQ(profile.ReadValues().GetInt("zqtrun", "width", 0), 640);

    fs::remove(profile.Path());
    // Exists on a snapshot tells whether the file was there when it was read, not whether it is
    // there now.
    EXPECT_TRUE(before.Exists());
    const CProfileValues missing = profile.ReadValues();
    EXPECT_FALSE(missing.Exists());
    EXPECT_EQ(missing.GetInt("zqtrun", "width", 5), 5);
}

TEST(CProfileTest, MissingFileReadsDefaultsAndFirstWriteCreatesIt) {
    CTempDir root;
    CRootFolderGuard rootGuard(root.Path());
    const CProfile profile = CProfile::ProgramProfile();
    // The path is settled even though no profile is there yet; this spelling is the one used when
    // no existing file matches.
    EXPECT_EQ(profile.Path(), root / "WINDOWS" / "kelvont.ini");
    EXPECT_FALSE(profile.Exists());
    EXPECT_EQ(profile.GetInt("zqtrun", "halfscreen", 1), 1);
    EXPECT_EQ(profile.GetString("intrecorder", "recorderdir", "C:\\VEXL\\PROGRAM"), "C:\\VEXL\\PROGRAM");

    ASSERT_TRUE(profile.WriteInt("zqtrun", "zqtheight", 400));
    EXPECT_TRUE(profile.Exists());
    // A new file gets plain line feeds and no byte order mark, and starts directly with the
    // section header.
    EXPECT_EQ(ReadText(profile.Path()), "[zqtrun]\nzqtheight=400\n");
    EXPECT_EQ(CProfile::ProgramProfile().GetInt("ZQTRUN", "zqtheight", 0), 400);
}

TEST(CProfileTest, ProgramProfileFindsAFileRestoredWithOtherCase) {
    CTempDir root;
    CRootFolderGuard rootGuard(root.Path());
    fs::create_directories(root / "windows");
    WriteProfileText(root / "windows" / "KELVONT.INI", "[screen]\nalwaysontop=0\n");
    // Both the folder and the file differ in case from the usual "WINDOWS/kelvont.ini". The value
    // 0 differs from the default 1, so it can only have come from the restored file.
    EXPECT_TRUE(CProfile::ProgramProfile().Exists());
    EXPECT_EQ(CProfile::ProgramProfile().GetInt("screen", "alwaysontop", 1), 0);
}

TEST(CProfileTest, WritesChangeOnlyTheirOwnLine) {
    struct WriteCase {
        const char* name;
        const char* before;
        const char* section;
        const char* key;
        const char* value;
        const char* after;
    };
    // In the first case " AlwaysOnTop = 1 " becomes "AlwaysOnTop=0": the spelling stays but the
    // blanks go. A new key goes directly after the last key, before the blank line and the comment
    // that lead into [b]. A last line without a line end gets one before a section is added. In
    // the byte order mark case, the k=1 above the first header belongs to no section, so [a] gets
    // its own k.
    const WriteCase cases[] = {
        {"replaces in place, keeping the key's spelling and the other lines",
         "; c\n[Screen]\n AlwaysOnTop = 1 \nx\n[zqtrun]\nwidth=1\n", "screen", "alwaysontop", "0",
         "; c\n[Screen]\nAlwaysOnTop=0\nx\n[zqtrun]\nwidth=1\n"},
        {"replaces only the first of two keys", "[a]\nk=1\nk=2\n", "A", "K", "3", "[a]\nk=3\nk=2\n"},
        {"adds a key after the last key of the first section", "[a]\nk=1\n\n; b follows\n[b]\n[a]\n", "a",
         "n", "2", "[a]\nk=1\nn=2\n\n; b follows\n[b]\n[a]\n"},
        {"adds a key to an empty section", "[a]\n[b]\nk=1\n", "a", "n", "2", "[a]\nn=2\n[b]\nk=1\n"},
        {"adds a section at the end", "[a]\nk=1", "b", "n", "two words", "[a]\nk=1\n[b]\nn=two words\n"},
        {"keeps Windows line ends", "[a]\r\nk=1\r\n", "a", "k", "5", "[a]\r\nk=5\r\n"},
        {"keeps a byte order mark", "\xEF\xBB\xBFk=1\n[a]\n", "a", "k", "5", "\xEF\xBB\xBFk=1\n[a]\nk=5\n"},
    };
    for (const auto& c : cases) {
        CTempDir dir;
        WriteProfileText(dir / "p.ini", c.before);
        const CProfile profile(dir / "p.ini");
        EXPECT_TRUE(profile.WriteString(c.section, c.key, c.value)) << c.name;
        // Comparing the whole file catches changes to neighbouring lines, which reading back the
        // one key would miss.
        EXPECT_EQ(ReadText(dir / "p.ini"), c.after) << c.name;
        EXPECT_EQ(profile.GetString(c.section, c.key, "none"), c.value) << c.name;
    }
}

TEST(CProfileTest, RefusesWhatWouldDamageTheFile) {
    CLogCapture log;
    CTempDir dir;
    const std::string before = "[a]\nk=1\n";
    WriteProfileText(dir / "p.ini", before);
    const CProfile profile(dir / "p.ini");
    // Each of these would read back as something else: the line break would start a section [b],
    // "k=x" would become key k with value "x=1", "a]" would close the header early, and a blank
    // key trims to nothing.
    EXPECT_FALSE(profile.WriteString("a", "k", "1\n[b]"));
    EXPECT_FALSE(profile.WriteString("a", "k=x", "1"));
    EXPECT_FALSE(profile.WriteString("a]", "k", "1"));
    EXPECT_FALSE(profile.WriteString("a", " ", "1"));
    EXPECT_EQ(ReadText(dir / "p.ini"), before);

    // A profile that is there but cannot be read is never replaced by one
    // holding only the new value.
    fs::create_directories(dir / "dir.ini");
    const CProfile unreadable(dir / "dir.ini");
    // A directory of that name does not count as an existing profile, yet it still blocks the
    // write, so Exists returning false does not mean that a write will create the file.
    EXPECT_FALSE(unreadable.Exists());
    EXPECT_EQ(unreadable.GetInt("a", "k", 9), 9);
    EXPECT_FALSE(unreadable.WriteInt("a", "k", 1));
    EXPECT_TRUE(fs::is_directory(dir / "dir.ini"));
    // Five writes were refused, four for their text and one for the directory; the reads that fell
    // back to defaults add no lines.
    EXPECT_EQ(log.Take().size(), 5u);

    // Nor is one whose state cannot even be looked up.
    fs::create_symlink("loop.ini", dir / "loop.ini");
    // The link points to itself, so following it fails with an error other than "not found". Only
    // a file known to be missing may be created by a write.
    const CProfile looped(dir / "loop.ini");
    EXPECT_EQ(looped.GetInt("a", "k", 9), 9);
    EXPECT_FALSE(looped.WriteInt("a", "k", 1));
    // is_symlink looks at the link itself without following it, so it works on a loop and shows
    // that the link was not replaced.
    EXPECT_TRUE(fs::is_symlink(dir / "loop.ini"));
    // The earlier Take emptied the log, so this counts only the refused write through the link.
    EXPECT_EQ(log.Take().size(), 1u);
}
