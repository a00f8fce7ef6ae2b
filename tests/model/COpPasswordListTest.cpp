/*
 * Loads, checks and saves operator password files in a temporary folder, working on the raw file
 * bytes where the stored form matters. A file of clear passwords is built by hand, loaded into the
 * list and saved again, after which the passwords must be gone from the bytes while the logins
 * still succeed. Other tests use damaged files, a list that already holds entries, and the path
 * the list finds by itself under the root folder. Loading and saving answer 1 for success and 0
 * for failure, and entries read before a failure stay in the list.
 */
#include "model/sidefiles/COpPasswordList.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/CRootFolder.h"
#include "platform/FileSystem.h"
#include "platform/PasswordHash.h"
#include "tests/support/CByteBuilder.h"
#include "tests/support/CRootFolderGuard.h"
#include "tests/support/CTempDir.h"

namespace {

// "OpPWords.dat" as an older editor wrote it: DWORD 1, then the map of
// version 1 entries with clear passwords.
CByteBuilder LegacyFile() {
    CByteBuilder b;
    // After the version come the entry count and then login id and entry in turn. Only the first
    // entry spells out its class; 0x8001 in the second is the class flag 0x8000 plus index 1.
    b.DWord(1).Word(2);
    b.String("17").NewClass("COpPasswordEntry").DWord(1).String("Ann Smith").String("tulip-42");
    b.String("23").Word(0x8001).DWord(1).String("Bob Jones").String("Secret99");
    return b;
}

class COpPasswordListTest : public ::testing::Test {
protected:
    std::filesystem::path FilePath() const { return dir / "OpPWords.dat"; }
    void Write(const std::vector<uint8_t>& bytes) const {
        // ASSERT_TRUE leaves only this helper when it fails, so the calling test still runs on.
        ASSERT_TRUE(SaveFileAtomically(FilePath(), bytes));
    }
    std::string FileText() const {
        std::vector<uint8_t> bytes;
        EXPECT_TRUE(ReadWholeFile(FilePath(), bytes));
        // Built from iterators so that zero bytes inside the file stay in the string and do not
        // end it.
        return std::string(bytes.begin(), bytes.end());
    }

    CTempDir dir;
};

}  // namespace

TEST_F(COpPasswordListTest, LegacyClearFileLoadsAndChecks) {
    Write(LegacyFile().Get());
    COpPasswordList list;
    EXPECT_EQ(list.LoadFile(FilePath()), 1);
    ASSERT_EQ(list.GetCount(), 2u);
    ASSERT_NE(list.Lookup("17"), nullptr);
    EXPECT_EQ(list.Lookup("17")->m_strOperatorName, "Ann Smith");
    EXPECT_FALSE(list.Lookup("17")->IsHashed());
    EXPECT_TRUE(list.CheckLogin("17", "tulip-42"));
    EXPECT_TRUE(list.CheckLogin("23", "Secret99"));
    // Passwords are compared with their case, and a known login does not accept another login's
    // password.
    EXPECT_FALSE(list.CheckLogin("23", "secret99"));
    EXPECT_FALSE(list.CheckLogin("17", "Secret99"));
    EXPECT_FALSE(list.CheckLogin("99", ""));
}

TEST_F(COpPasswordListTest, SaveHashesClearPasswordsOwnerOnly) {
    Write(LegacyFile().Get());
    COpPasswordList list;
    ASSERT_EQ(list.LoadFile(FilePath()), 1);
    ASSERT_EQ(list.SaveFile(FilePath()), 1);

    const std::string text = FileText();
    EXPECT_EQ(text.find("tulip-42"), std::string::npos);
    EXPECT_EQ(text.find("Secret99"), std::string::npos);
    EXPECT_NE(text.find("Ann Smith"), std::string::npos);
    // Same framing: DWORD 1, then a map of two entries keyed by login id.
    EXPECT_EQ(text.substr(0, 9), std::string("\x01\x00\x00\x00\x02\x00\x02"
                                             "17",
                                             9));
    struct stat info {};
    ASSERT_EQ(stat(FilePath().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    COpPasswordList reloaded;
    ASSERT_EQ(reloaded.LoadFile(FilePath()), 1);
    ASSERT_NE(reloaded.Lookup("17"), nullptr);
    EXPECT_TRUE(reloaded.Lookup("17")->IsHashed());
    EXPECT_TRUE(reloaded.CheckLogin("17", "tulip-42"));
    EXPECT_TRUE(reloaded.CheckLogin("23", "Secret99"));
    EXPECT_FALSE(reloaded.CheckLogin("23", "tulip-42"));
}

TEST_F(COpPasswordListTest, EntriesAreStoredAsVersionTwoHashes) {
    COpPasswordList list;
    list.SetAt("5", std::make_unique<COpPasswordEntry>("Cy", "pw"));
    ASSERT_EQ(list.SaveFile(FilePath()), 1);
    const std::string text = FileText();
    // DWORD 1, count 1, key "5", new class record, then the entry's version 2.
    const size_t block = 4 + 2 + 2 + 2 + 2 + 2 + std::string("COpPasswordEntry").size();
    // block is 14 + 16 = 30, the offset of the entry's version, so more than 34 bytes must exist
    // before the substring is taken.
    ASSERT_GT(text.size(), block + 4);
    EXPECT_EQ(text.substr(block, 4), std::string("\x02\x00\x00\x00", 4));
    EXPECT_NE(text.find(std::string(kPasswordHashMarker)), std::string::npos);
}

TEST_F(COpPasswordListTest, DamagedFileKeepsEntriesReadBeforeTheDamage) {
    const std::vector<uint8_t> whole = LegacyFile().Get();
    // The last string is a length byte 8 and "Secret99"; without its final four bytes only "Secr"
    // is left, so the second entry cannot be completed.
    Write(std::vector<uint8_t>(whole.begin(), whole.end() - 4));  // ends inside the second entry
    COpPasswordList list;
    EXPECT_EQ(list.LoadFile(FilePath()), 0);
    EXPECT_EQ(list.GetCount(), 1u);
    EXPECT_TRUE(list.CheckLogin("17", "tulip-42"));
}

TEST_F(COpPasswordListTest, BadFilesFailCleanly) {
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
    };
    // In the second case 0xFFFF announces a DWORD count, here 0x10000000 entries with no data
    // behind them. The last case names the right class, but with a schema that must be refused.
    const std::vector<Case> cases = {
        {"empty", {}},
        {"count beyond the file", CByteBuilder().DWord(1).Word(0xFFFF).DWord(0x10000000).Get()},
        {"other class", CByteBuilder().DWord(1).Word(1).String("1").NewClass("CE911AliField").Get()},
        {"schema 1", CByteBuilder().DWord(1).Word(1).String("1").NewClass("COpPasswordEntry", 1).Get()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Write(c.bytes);
        COpPasswordList list;
        EXPECT_EQ(list.LoadFile(FilePath()), 0);
        EXPECT_EQ(list.GetCount(), 0u);
    }
    COpPasswordList missing;
    EXPECT_EQ(missing.LoadFile(dir / "absent.dat"), 0);
}

TEST_F(COpPasswordListTest, LoadKeepsOtherEntriesAndReplacesSameLoginId) {
    Write(LegacyFile().Get());
    COpPasswordList list;
    list.SetAt("17", std::make_unique<COpPasswordEntry>("Old Ann", "old"));
    list.SetAt("40", std::make_unique<COpPasswordEntry>("Dee", "dee-pw"));
    ASSERT_EQ(list.LoadFile(FilePath()), 1);
    // The file brings 17 and 23, and its 17 replaces the entry set above, so together with 40 the
    // count is 3.
    EXPECT_EQ(list.GetCount(), 3u);
    EXPECT_EQ(list.Lookup("17")->m_strOperatorName, "Ann Smith");
    EXPECT_TRUE(list.CheckLogin("40", "dee-pw"));
}

TEST_F(COpPasswordListTest, LoadAndSaveThroughRootFolder) {
    CRootFolderGuard root(dir.Path());
    std::filesystem::create_directories(dir / "groups");
    COpPasswordList list;
    EXPECT_EQ(list.Load(), 0);  // no file yet
    list.SetAt("1", std::make_unique<COpPasswordEntry>("Eve", "x"));
    EXPECT_EQ(list.Save(), 1);
    EXPECT_TRUE(std::filesystem::exists(dir / "groups" / "OpPWords.dat"));
    COpPasswordList reloaded;
    EXPECT_EQ(reloaded.Load(), 1);
    EXPECT_TRUE(reloaded.CheckLogin("1", "x"));
}

TEST_F(COpPasswordListTest, CopyKeepsTheStoredFormAndHasLoginFindsIds) {
    Write(LegacyFile().Get());
    COpPasswordList list;
    ASSERT_EQ(list.LoadFile(FilePath()), 1);
    COpPasswordEntry copy;
    copy.CopyFrom(*list.Lookup("23"));
    EXPECT_EQ(copy.m_strOperatorName, "Bob Jones");
    EXPECT_FALSE(copy.IsHashed());
    EXPECT_TRUE(copy.CheckPassword("Secret99"));
    // A copy keeps a clear password clear; setting a new one hashes it at once, without a save.
    copy.SetPassword("new one");
    EXPECT_TRUE(copy.IsHashed());
    EXPECT_FALSE(copy.CheckPassword("Secret99"));
    EXPECT_TRUE(list.HasLogin("17"));
    EXPECT_FALSE(list.HasLogin("18"));
}
