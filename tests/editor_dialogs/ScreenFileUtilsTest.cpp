/*
 * Checks the helpers beneath the screen dialogs without any window: the rules for names, the text
 * of a list entry, the listing of groups and screens, and the copying of a screen file. The name
 * tests pass the permitted characters in, so one function serves group names and screen names. The
 * others work on real files in a temporary folder and set file times through POSIX calls, so that
 * dates and times can be compared exactly.
 */
#include <fcntl.h>
#include <sys/stat.h>

#include <cstdlib>
#include <ctime>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "editor/shell/core/ScreenFileUtils.h"
#include "platform/FileSystem.h"
#include "tests/support/CTempDir.h"

namespace fs = std::filesystem;

namespace {

// Holds the period, so names with periods get as far as the rules on their number and place; it
// has no lower case letters.
const char* const kGroupAllowed = "-._0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";

// The selection runs from selStart up to but not including selEnd, and -1 stands where the excess
// reaches the end of the name. For accepted names the message and selection are not compared.
struct SNameCase {
    const char* name;
    int ok;
    int selStart;
    int selEnd;
    const char* message;
};

// The stream is a temporary, so the file is closed and complete when the statement ends. Existing
// content is replaced.
void WriteBytes(const fs::path& path, const std::vector<char>& bytes) {
    std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace

TEST(ValidateScreenName, NewGroupRules) {
    // The selection covers what is wrong: in "AB.CDEF" it starts at 6, the fourth letter after the
    // period; in "A.B.C" 1 to 4 spans both periods; in "12_AB" 0 to 3 is all that precedes the
    // first letter.
    const SNameCase cases[] = {
        {"AB.CDE", 1, 0, 2, ""},
        {"ABCDEFGH", 1, 0, -1, ""},
        {"AB.CDEF", 0, 6, -1, "Period incorrectly placed or name is too long."},
        {"ABCDEFGHI", 0, 8, -1, "Too many characters in name."},
        {"A.B.C", 0, 1, 4, "Too many periods in name."},
        {"ABCDEFGHI.X", 0, 8, 9, "Period is at wrong location, or\nname is too long."},
        {"1ABC", 0, 0, 1, "Name must begin with a letter."},
        {"12_AB", 0, 0, 3, "Name must begin with a letter."},
        {"AB*C", 0, 2, 3, "Found an invalid character."},
    };
    for (const SNameCase& c : cases) {
        std::string message;
        // No row expects -7, so a refusal that failed to set the selection would show up.
        int start = -7;
        int end = -7;
        EXPECT_EQ(ValidateScreenName(c.name, kGroupAllowed, nullptr, message, start, end), c.ok) << c.name;
        if (c.ok == 0) {
            EXPECT_EQ(message, c.message) << c.name;
            EXPECT_EQ(start, c.selStart) << c.name;
            EXPECT_EQ(end, c.selEnd) << c.name;
        }
    }
}

TEST(ValidateScreenName, ScreenRulesRefuseAPeriodAsInvalid) {
    std::string message;
    int start = 0;
    int end = 0;
    const char* allowed = "-_0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
    // This set has no period, so the plain message for an invalid character comes instead of one
    // about periods, with just index 2 selected.
    EXPECT_EQ(ValidateScreenName("ab.c", allowed, "_abc", message, start, end), 0);
    EXPECT_EQ(message, "Found an invalid character.");
    EXPECT_EQ(start, 2);
    EXPECT_EQ(end, 3);
    // The second set rules the first character alone: "_" may begin the name, while "1" is absent
    // from that set and still fine further on.
    EXPECT_EQ(ValidateScreenName("_x1", allowed, "_abcdefghijklmnopqrstuvwxyz", message, start, end), 1);
}

TEST(ScreenEntry, NameDateAndTimeInLocalTime) {
    CTempDir dir;
    const fs::path file = dir / "main.scn";
    WriteBytes(file, {'x'});
    const timespec times[2] = {{984560700, 0}, {984560700, 0}};  // 2001-03-14 09:05 UTC
    ASSERT_EQ(utimensat(AT_FDCWD, file.c_str(), times, 0), 0);
    // The entry is written in local time and 09:05 is the UTC reading, so the expected text holds
    // where the tests run in UTC.
    EXPECT_EQ(ScreenEntryOf(file), "main\t03-14-01\t09:05");
    EXPECT_EQ(EntryName(ScreenEntryOf(file)), "main");
    // A file that does not exist still gives its name, without tabs, date or time.
    EXPECT_EQ(ScreenEntryOf(dir / "gone.scn"), "gone");
}

TEST(ScreenLists, FoldersUpperCaseAndScreensByExtensionIgnoringCase) {
    CTempDir dir;
    fs::create_directories(dir / "night");
    fs::create_directories(dir / "DAY");
    WriteBytes(dir / "b.SCN", {});
    WriteBytes(dir / "a.scn", {});
    WriteBytes(dir / "c.dat", {});
    // The folder "night" is reported in capitals, and the files beside it are left out.
    EXPECT_EQ(ListGroupFolders(dir.Path()), (std::vector<std::string>{"DAY", "NIGHT"}));
    EXPECT_EQ(ListFilesMatching(dir.Path(), "*.scn"), (std::vector<std::string>{"a.scn", "b.SCN"}));
    // All three files match, whatever their extension; the two folders are not counted.
    EXPECT_EQ(ListFilesMatching(dir.Path(), "*.*").size(), 3U);
}

TEST(CopyFileClearReadOnly, ReplacesAReadOnlyDestinationWholeAndKeepsTheSourceTimes) {
    CTempDir dir;
    // An odd length, so copying in blocks of an even size leaves a shorter last piece to get
    // right.
    std::vector<char> bytes(65535);
    for (size_t i = 0; i < bytes.size(); ++i) {
        bytes[i] = static_cast<char>(i * 7);
    }
    WriteBytes(dir / "src.scn", bytes);
    // The first value is the access time, the second the modification time; they differ so that a
    // mix-up would be noticed.
    const timespec times[2] = {{1000000000, 0}, {1000000600, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, (dir / "src.scn").c_str(), times, 0), 0);
    WriteBytes(dir / "dst.scn", {'o', 'l', 'd'});
    // Takes away the write permission, which the copy has to overcome and must not leave behind.
    fs::permissions(dir / "dst.scn", fs::perms::owner_read);

    ASSERT_TRUE(CopyFileClearReadOnly(dir / "src.scn", dir / "dst.scn"));
    std::vector<uint8_t> copied;
    ASSERT_TRUE(ReadWholeFile(dir / "dst.scn", copied));
    EXPECT_EQ(std::vector<char>(copied.begin(), copied.end()), bytes);
    struct stat status {};
    ASSERT_EQ(stat((dir / "dst.scn").c_str(), &status), 0);
    EXPECT_NE(status.st_mode & S_IWUSR, 0U);
    EXPECT_EQ(status.st_mtim.tv_sec, 1000000600);
    // Source and destination are all that is left in the folder, so no temporary file stays after
    // the copy.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.Path()), fs::directory_iterator()), 2);
}

TEST(CopyFileClearReadOnly, AMissingSourceLeavesTheDestination) {
    CTempDir dir;
    WriteBytes(dir / "dst.scn", {'o', 'l', 'd'});
    EXPECT_FALSE(CopyFileClearReadOnly(dir / "missing.scn", dir / "dst.scn"));
    std::vector<uint8_t> kept;
    ASSERT_TRUE(ReadWholeFile(dir / "dst.scn", kept));
    // A copy that fails has not emptied or shortened what was there before.
    EXPECT_EQ(kept, (std::vector<uint8_t>{'o', 'l', 'd'}));
    EXPECT_FALSE(CopyFileClearReadOnly(dir / "dst.scn", dir / "no-folder" / "x.scn"));
}
