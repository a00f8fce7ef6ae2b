#include "model/screens/CScreenFile.h"

#include <gtest/gtest.h>

#include <vector>

#include "model/functions/CEncoderFormat.h"
#include "model/functions/CMessageBoxSend.h"
#include "model/keys/KeyTypeTable.h"
#include "platform/Exceptions.h"
#include "platform/FileSystem.h"
#include "tests/model/KeyFixtures.h"
#include "tests/support/ArchiveTestUtil.h"
#include "tests/support/CTempDir.h"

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

    // A good screen padded (sparsely) far past what any screen takes is
    // refused before it is read, not read whole.
    WriteFile(dir / "HUGE.scn", good);
    std::filesystem::resize_file(dir / "HUGE.scn", (std::uintmax_t{16} << 20) + 1);
    EXPECT_FALSE(screen->LoadFile(dir / "HUGE.scn"));
    EXPECT_EQ(screen->m_info.m_strName, "KEPT");
}

// A failed save leaves the old file whole.
TEST(ScreenFileTest, FailedSaveKeepsOldFile) {
    CTempDir dir;
    ASSERT_TRUE(MakeScreen("OLD")->SaveFile(dir / "S.scn"));
    const auto old = ReadFile(dir / "S.scn");
    EXPECT_FALSE(MakeScreen("NEW")->SaveFile(dir / "NO_FOLDER" / "S.scn"));
    EXPECT_EQ(ReadFile(dir / "S.scn"), old);
}

namespace {

// A screen of five keys whose function objects are of mixed classes, built
// by hand: the key class is written once and then referred to by its index,
// and the second message box key's class by its index too. Indices count
// classes and objects together from 1: CKelvoKey 1, key 2, CMessageBoxSend 3,
// its object 4, key 5, CSpeakerOverride 6, its object 7, key 8, message box
// object 9, key 10, CEncoderFormat 11, its object 12, key 13.
std::vector<uint8_t> MixedScreen(uint16_t thirdFunctionTag) {
    CByteBuilder b;
    b.DWord(1).DWord(2).String("MIXED").DWord(0x00FF00).Word(100).Word(200).Byte(0).Byte(1).Word(5);

    // One key record: the key's class tag, its block with the function
    // record in its place.
    const auto addKey = [&b](bool firstKey, const KeyFixture& fields, const CByteBuilder& function) {
        if (firstKey) {
            b.NewClass("CKelvoKey");
        } else {
            b.Word(0x8001);
        }
        KeyBlockHead(b, fields).Bytes(function.Get());
        KeyBlockTail(b, fields);
    };

    KeyFixture send;
    send.typeId = 72;
    send.comment = "Send 12";
    send.onText = "Units respond";
    addKey(true, send,
           CByteBuilder()
               .NewClass("CMessageBoxSend")
               .DWord(3)
               .Word(12)
               .Word(1)
               .String("old")
               .DataBlock(0x4000, 0, 0x4000, 0, 72));

    KeyFixture speaker;
    speaker.typeId = 54;
    speaker.comment = "Override";
    speaker.x = 80;
    addKey(false, speaker,
           CByteBuilder().NewClass("CSpeakerOverride").DWord(1).DataBlock(0x4000, 0, 0x0040, 0, 54));

    KeyFixture second;
    second.typeId = 72;
    second.comment = "Send 9";
    second.onText = "All units";
    addKey(
        false, second,
        CByteBuilder().Word(thirdFunctionTag).DWord(2).Word(9).Word(0).DataBlock(0x4000, 0, 0x4000, 0, 72));

    KeyFixture format;
    format.typeId = 25;
    format.comment = "Format";
    format.offText = "  2+2 Format ";
    addKey(false, format,
           CByteBuilder()
               .NewClass("CEncoderFormat")
               .DWord(2)
               .Word(0)
               .String("stored name")
               .DataBlock(0x4000, 0, 0x4000, 0, 25));

    KeyFixture plain;
    plain.comment = "No function";
    addKey(false, plain, CByteBuilder().Word(0));
    return b.Get();
}

}  // namespace

TEST(ScreenFileTest, KeysOfMixedClassesLoad) {
    CTempDir dir;
    WriteFile(dir / "MIXED.scn", MixedScreen(0x8003));
    CScreenFile screen;
    ASSERT_TRUE(screen.LoadFile(dir / "MIXED.scn"));
    EXPECT_EQ(screen.m_info.m_strName, "MIXED");
    EXPECT_EQ(screen.m_info.m_nX, 100);
    EXPECT_EQ(screen.m_info.m_bStationaryPopup, 1);
    const auto& keys = screen.Keys();
    ASSERT_EQ(keys.size(), 5u);

    const auto* send = DynamicDowncast<CMessageBoxSend>(keys[0]->GetFunction());
    ASSERT_NE(send, nullptr);
    EXPECT_EQ(keys[0]->m_strComment, "Send 12");
    EXPECT_EQ(send->m_wBoxId, 12);
    EXPECT_EQ(send->m_nCrossIndicate, 1);
    EXPECT_EQ(send->m_strMessageText, "Units respond");  // the key's on text

    const CData* speaker = keys[1]->GetFunction();
    ASSERT_NE(speaker, nullptr);
    EXPECT_STREQ(speaker->GetRuntimeClass()->m_lpszClassName, "CSpeakerOverride");
    EXPECT_EQ(speaker->m_wBindingKind, BIND_LOCAL_POSITION);
    EXPECT_EQ(keys[1]->m_nX, 80);
    EXPECT_EQ(keys[1]->m_nAction, KEY_ACTION_LATCHING);

    const auto* second = DynamicDowncast<CMessageBoxSend>(keys[2]->GetFunction());
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, send);
    EXPECT_EQ(second->m_wBoxId, 9);
    EXPECT_EQ(second->m_strMessageText, "All units");

    const auto* format = DynamicDowncast<CEncoderFormat>(keys[3]->GetFunction());
    ASSERT_NE(format, nullptr);
    EXPECT_EQ(format->m_pFormat, nullptr);
    EXPECT_EQ(format->m_strFormatName, "2+2 Format");  // the key's off text, trimmed

    EXPECT_EQ(keys[4]->m_strComment, "No function");
    EXPECT_EQ(keys[4]->GetFunction(), nullptr);
    EXPECT_EQ(keys[4]->m_nAction, KEY_ACTION_NO_FEEDBACK);

    // What is loaded saves and loads again to the same.
    ASSERT_TRUE(screen.SaveFile(dir / "AGAIN.scn"));
    CScreenFile again;
    ASSERT_TRUE(again.LoadFile(dir / "AGAIN.scn"));
    EXPECT_EQ(StoreBlock(again), StoreBlock(screen));
}

// A function record that names a class by an index that is not a function
// class, or refers back to an object already read, fails the whole screen.
TEST(ScreenFileTest, FunctionRecordOfWrongKindFails) {
    CTempDir dir;
    for (const uint16_t tag : {uint16_t{0x8001}, uint16_t{0x8006 + 0x10}, uint16_t{0x0004}}) {
        SCOPED_TRACE(tag);
        WriteFile(dir / "BAD.scn", MixedScreen(tag));
        CScreenFile screen;
        EXPECT_FALSE(screen.LoadFile(dir / "BAD.scn"));
        EXPECT_TRUE(screen.Keys().empty());
    }
}
