#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "platform/Cp1252Case.h"
#include "platform/FileSystem.h"
#include "platform/UnreadableFileCopy.h"
#include "tests/support/CTempDir.h"

namespace fs = std::filesystem;

namespace {

void WriteSafetyText(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

std::string ReadText(const fs::path& path) {
    std::vector<uint8_t> bytes;
    EXPECT_TRUE(ReadWholeFile(path, bytes)) << path;
    return {bytes.begin(), bytes.end()};
}

// A file reads when it starts with "OK".
bool StartsWithOk(const fs::path& path) {
    return ReadText(path).rfind("OK", 0) == 0;
}

}  // namespace

TEST(Cp1252CaseTest, FoldsTheCodePagesLetters) {
    const struct {
        const char* a;
        const char* b;
        bool equal;
    } cases[] = {
        {"Tri A", "tRI a", true},
        {"\xC9"
         "cole",
         "\xE9"
         "COLE",
         true},  // E acute
        {"\x8A\x8C\x8E\x9F", "\x9A\x9C\x9E\xFF", true},
        {"\xD7", "\xF7", false},  // multiplication and division signs are no letters
        {"[", "{", false},
        {"abc", "abcd", false},
        {"", "", true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(EqualNoCaseCp1252(c.a, c.b), c.equal) << c.a << " / " << c.b;
    }
}

TEST(Cp1252CaseTest, UpperCaseIsTheInverseOfTheFold) {
    // Every byte the fold lowers comes back from upper case, and upper case
    // changes no byte that is not a lower-case letter of the code page.
    for (int b = 0; b < 256; ++b) {
        const char c = static_cast<char>(b);
        const char lower = ToLowerCp1252(c);
        if (lower != c) {
            EXPECT_EQ(ToUpperCp1252(lower), c) << b;
        } else if (ToUpperCp1252(c) != c) {
            EXPECT_EQ(ToLowerCp1252(ToUpperCp1252(c)), c) << b;
        }
    }
    EXPECT_EQ(ToUpperCp1252("s\xe9lect \xdf\xf7\xff"), "S\xc9LECT \xdf\xf7\x9f");
    EXPECT_EQ(ToLowerCp1252("S\xc9LECT \xdf\xd7\x9f"), "s\xe9lect \xdf\xd7\xff");
}

// A missing or readable file needs no copy; an unreadable one is kept as
// "<name>.unreadable", a later different one beside it with a number, and
// the same bytes again reuse the copy already there.
TEST(UnreadableFileCopyTest, KeepsEachUnreadableVersionOnce) {
    CTempDir dir;
    const fs::path file = dir / "MAP.DAT";
    fs::path copy;
    EXPECT_TRUE(KeepCopyOfUnreadableFile(file, StartsWithOk, &copy));
    EXPECT_TRUE(copy.empty());

    WriteSafetyText(file, "OK fine");
    EXPECT_TRUE(KeepCopyOfUnreadableFile(file, StartsWithOk, &copy));
    EXPECT_TRUE(copy.empty());

    WriteSafetyText(file, "damaged 1");
    EXPECT_TRUE(KeepCopyOfUnreadableFile(file, StartsWithOk, &copy));
    EXPECT_EQ(copy, dir / "MAP.DAT.unreadable");
    EXPECT_EQ(ReadText(copy), "damaged 1");
    EXPECT_EQ(ReadText(file), "damaged 1");  // the file itself is left alone

    EXPECT_TRUE(KeepCopyOfUnreadableFile(file, StartsWithOk, &copy));
    EXPECT_EQ(copy, dir / "MAP.DAT.unreadable");

    WriteSafetyText(file, "damaged 2");
    EXPECT_TRUE(KeepCopyOfUnreadableFile(file, StartsWithOk, &copy));
    EXPECT_EQ(copy, dir / "MAP.DAT.unreadable.1");
    EXPECT_EQ(ReadText(copy), "damaged 2");
    EXPECT_EQ(ReadText(dir / "MAP.DAT.unreadable"), "damaged 1");
}

// A file that only its owner may read gets a copy only its owner may read.
TEST(UnreadableFileCopyTest, CopyOfAnOwnerOnlyFileStaysOwnerOnly) {
    CTempDir dir;
    const fs::path file = dir / "secret.dat";
    WriteSafetyText(file, "damaged");
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
    fs::path copy;
    ASSERT_TRUE(KeepCopyOfUnreadableFile(file, StartsWithOk, &copy));
    EXPECT_EQ(fs::status(copy).permissions() & (fs::perms::group_all | fs::perms::others_all),
              fs::perms::none);
}
