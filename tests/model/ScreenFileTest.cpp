#include "model/screens/CScreenFile.h"

#include <gtest/gtest.h>

#include <vector>

#include "model/keys/KeyTypeTable.h"
#include "platform/Exceptions.h"
#include "platform/FileSystem.h"
#include "tests/model/KeyFixtures.h"
#include "tests/support/ArchiveTestUtil.h"
#include "tests/support/TempDir.h"

namespace {

std::vector<uint8_t> ReadFile(const std::filesystem::path& path) {
    std::vector<uint8_t> bytes;
    EXPECT_TRUE(ReadWholeFile(path, bytes));
    return bytes;
}

void WriteFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
    ASSERT_TRUE(SaveFileAtomically(path, bytes));
}

// A screen file with one key and the given header.
std::unique_ptr<CScreenFile> MakeScreen(const char* name) {
    auto screen = std::make_unique<CScreenFile>();
    screen->m_info.m_strName = name;
    auto key = std::make_unique<CKelvoKey>();
    key->m_wFunctionTypeId = 47;
    key->m_nAction = 1;
    key->m_strComment = "Fire 1";
    key->SetFunction(std::make_unique<CData>());
    screen->AddKey(std::move(key));
    return screen;
}

}  // namespace

TEST(DocInfoTest, VersionsAndWidths) {
    // Version 2 as written: a popup at 1024 x 768 stores the WORDs 0x0400 and 0x0300.
    CDocInfo info;
    info.m_strName = "MAIN";
    info.m_nX = 1024;
    info.m_nY = 768;
    info.m_bFullScreen = 0;
    info.m_bStationaryPopup = 1;
    const auto v2 = CByteBuilder()
                        .DWord(2)
                        .String("MAIN")
                        .DWord(0x0080FFFF)
                        .Word(0x0400)
                        .Word(0x0300)
                        .Byte(0)
                        .Byte(1)
                        .Get();
    EXPECT_EQ(StoreBlock(info), v2);

    // Version 1 lacks the stationary flag, which is then 0; WORDs zero-extend.
    CDocInfo v1;
    v1.m_bStationaryPopup = 1;
    EXPECT_EQ(
        LoadBlock(v1, CByteBuilder().DWord(1).String("P").DWord(0xFF).Word(0xFFFF).Word(2).Byte(1).Get()),
        0u);
    EXPECT_EQ(v1.m_strName, "P");
    EXPECT_EQ(v1.m_crBackground, 0xFFu);
    EXPECT_EQ(v1.m_nX, 65535);
    EXPECT_EQ(v1.m_nY, 2);
    EXPECT_EQ(v1.m_bFullScreen, 1);
    EXPECT_EQ(v1.m_bStationaryPopup, 0);

    // Any other version reads nothing after the version.
    CDocInfo other;
    EXPECT_EQ(LoadBlock(other, CByteBuilder().DWord(3).Get()), 0u);
    EXPECT_EQ(other, CDocInfo());
}

// A screen without keys is the header followed by a count of 0.
TEST(ScreenFileTest, EmptyScreenLayout) {
    CScreenFile screen;
    CByteBuilder expected;
    expected.DWord(1).DWord(2).String("").DWord(0x0080FFFF).Word(0).Word(0).Byte(1).Byte(0).Word(0);
    EXPECT_EQ(StoreBlock(screen), expected.Get());
}

TEST(ScreenFileTest, SaveAndLoadKeepKeysInOrder) {
    CTempDir dir;
    auto screenPtr = MakeScreen("MAIN");
    CScreenFile& screen = *screenPtr;
    auto second = std::make_unique<CKelvoKey>();
    second->m_wFunctionTypeId = 0;
    second->m_strComment = "second";
    second->m_nAction = KEY_ACTION_NO_FEEDBACK;  // what a plain key loads with
    screen.AddKey(std::move(second));
    ASSERT_TRUE(screen.SaveFile(dir / "MAIN.scn"));

    CScreenFile loaded;
    ASSERT_TRUE(loaded.LoadFile(dir / "MAIN.scn"));
    EXPECT_EQ(loaded.m_info, screen.m_info);
    ASSERT_EQ(loaded.Keys().size(), 2u);
    EXPECT_EQ(loaded.Keys()[0]->m_strComment, "Fire 1");
    ASSERT_NE(loaded.Keys()[0]->GetFunction(), nullptr);
    EXPECT_EQ(loaded.Keys()[1]->m_strComment, "second");
    EXPECT_EQ(loaded.Keys()[1]->GetFunction(), nullptr);
    EXPECT_EQ(StoreBlock(loaded), StoreBlock(screen));
}

// A damaged screen file fails and leaves what the object held; so does a
// missing one.
TEST(ScreenFileTest, DamagedFileChangesNothing) {
    CTempDir dir;
    ASSERT_TRUE(MakeScreen("GOOD")->SaveFile(dir / "GOOD.scn"));
    const auto good = ReadFile(dir / "GOOD.scn");

    KeyFixture fields;
    CByteBuilder nullKey;
    nullKey.DWord(1).DWord(2).String("BAD").DWord(0).Word(0).Word(0).Byte(1).Byte(0).Word(1).Word(0);
    CByteBuilder wrongClass;
    wrongClass.DWord(1).DWord(2).String("BAD").DWord(0).Word(0).Word(0).Byte(1).Byte(0).Word(1).NewClass(
        "CKeyOnOffData");
    LookBlock(wrongClass, "x");
    CByteBuilder unknownClass;
    unknownClass.DWord(1).DWord(2).String("BAD").DWord(0).Word(0).Word(0).Byte(1).Byte(0).Word(1).NewClass(
        "CNoSuchKey");
    KeyBlockWithoutFunction(unknownClass, fields);
    CByteBuilder hugeCount;
    hugeCount.DWord(1).DWord(2).String("BAD").DWord(0).Word(0).Word(0).Byte(1).Byte(0).Word(0xFFFF).DWord(
        0x10000000);

    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
    };
    const std::vector<Case> cases = {
        {"truncated", std::vector<uint8_t>(good.begin(), good.end() - 3)},
        {"header only", std::vector<uint8_t>(good.begin(), good.begin() + 12)},
        {"null key", nullKey.Get()},
        {"key of another class", wrongClass.Get()},
        {"unknown key class", unknownClass.Get()},
        {"count beyond the data", hugeCount.Get()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFile(dir / "BAD.scn", c.bytes);
        auto screen = MakeScreen("KEPT");
        EXPECT_FALSE(screen->LoadFile(dir / "BAD.scn"));
        EXPECT_EQ(screen->m_info.m_strName, "KEPT");
        ASSERT_EQ(screen->Keys().size(), 1u);
        EXPECT_EQ(screen->Keys()[0]->m_strComment, "Fire 1");
    }
    auto screen = MakeScreen("KEPT");
    EXPECT_FALSE(screen->LoadFile(dir / "MISSING.scn"));
    EXPECT_EQ(screen->Keys().size(), 1u);
}

// A failed save leaves the old file whole.
TEST(ScreenFileTest, FailedSaveKeepsOldFile) {
    CTempDir dir;
    ASSERT_TRUE(MakeScreen("OLD")->SaveFile(dir / "S.scn"));
    const auto old = ReadFile(dir / "S.scn");
    EXPECT_FALSE(MakeScreen("NEW")->SaveFile(dir / "NO_FOLDER" / "S.scn"));
    EXPECT_EQ(ReadFile(dir / "S.scn"), old);
}
