/*
 * Checks the stored form of the keys that change screens, run a window timer, show help or drive
 * the encoder. Most tests build a record by hand with CByteBuilder, load it through LoadBlock and
 * compare the fields, or store a key with StoreBlock and compare the bytes. Each such record is a
 * DWORD version, the class's own fields if it has some, and the CData block that UnboundBlock
 * makes. The last two tests create their keys by class name through CRuntimeClass, so they also
 * check that the classes are registered with the right type id and binding mask.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "model/CData.h"
#include "model/FunctionTypes.h"
#include "model/functions/CChangeScreen.h"
#include "model/functions/CChangeScreenGroup.h"
#include "model/functions/COnKeyHelp.h"
#include "model/functions/CWindowTimer.h"
#include "platform/PasswordHash.h"
#include "tests/support/ArchiveTestUtil.h"
#include "tests/support/CByteBuilder.h"

namespace {

// The CData block that closes the records here, with 0x4000 as both binding mask and binding kind.
// A key that starts with another kind must have it set to 0x4000 before its stored bytes can
// match.
std::vector<uint8_t> UnboundBlock(uint16_t typeId) {
    return CByteBuilder().DataBlock(0x4000, 0, 0x4000, 0, typeId).Get();
}

}  // namespace

TEST(ChangeScreenTest, VersionsByThreshold) {
    struct Case {
        uint32_t version;
        bool hasPassword;
    };
    // 1 or lower (signed, so 0xFFFFFFFF is -1) holds the screen name only; a
    // higher version is read as the current layout.
    const Case cases[] = {{2, true}, {7, true}, {1, false}, {0, false}, {0xFFFFFFFF, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.version);
        CByteBuilder bytes;
        bytes.DWord(c.version).String("Main");
        // The second string is written just for the versions that hold it. In a version 1 record
        // it would stand where the CData block is expected.
        if (c.hasPassword) {
            bytes.String("pw");
        }
        bytes.Bytes(UnboundBlock(12));
        CChangeScreen loaded;
        // A password is set beforehand so that a load which merely skips the field is caught:
        // version 1 must leave an empty string, not "old".
        loaded.m_strPassword = "old";
        EXPECT_EQ(LoadBlock(loaded, bytes.Get()), 0u);
        EXPECT_EQ(loaded.m_strScreenName, "Main");
        EXPECT_EQ(loaded.m_strPassword, c.hasPassword ? "pw" : "");
    }
}

TEST(ChangeScreenTest, StoresBothStrings) {
    CChangeScreen key;
    key.m_strScreenName = "Fire";
    key.SetPassword("s3cret");
    // The expected bytes take the password from the key, because SetPassword has left a hash there
    // and not the typed text.
    const auto bytes = StoreBlock(key);
    EXPECT_EQ(bytes,
              CByteBuilder().DWord(2).String("Fire").String(key.m_strPassword).Bytes(UnboundBlock(12)).Get());
    CChangeScreen loaded;
    EXPECT_EQ(LoadBlock(loaded, bytes), 0u);
    EXPECT_EQ(loaded.m_strScreenName, "Fire");
    EXPECT_EQ(loaded.m_strPassword, key.m_strPassword);
}

TEST(ChangeScreenTest, PasswordIsKeptAsAHashAndLegacyTextStillWorks) {
    CChangeScreen key;
    EXPECT_TRUE(key.AcceptsPassword(""));  // no password set
    EXPECT_TRUE(key.AcceptsPassword("anything"));

    key.SetPassword("Dispatch1");
    EXPECT_TRUE(IsPasswordHash(key.m_strPassword));
    EXPECT_EQ(key.m_strPassword.find("Dispatch1"), std::string::npos);
    EXPECT_TRUE(key.AcceptsPassword("Dispatch1"));
    // The check is case sensitive, and once a password is set an empty entry no longer opens the
    // screen.
    EXPECT_FALSE(key.AcceptsPassword("dispatch1"));
    EXPECT_FALSE(key.AcceptsPassword(""));

    // A clone carries the hash, not a new one.
    auto clone = key.Clone();
    EXPECT_EQ(static_cast<CChangeScreen&>(*clone).m_strPassword, key.m_strPassword);

    // A file of an older editor holds the plain text; storing the key again
    // writes the hash in its place.
    key.m_strPassword = "Dispatch1";
    EXPECT_TRUE(key.AcceptsPassword("Dispatch1"));
    EXPECT_FALSE(key.AcceptsPassword("Dispatch"));
    // Storing changes the key itself as well as the bytes: the plain text in m_strPassword is
    // replaced by its hash. The search below goes through the raw block to show that the typed
    // text is nowhere in it.
    const auto bytes = StoreBlock(key);
    EXPECT_TRUE(IsPasswordHash(key.m_strPassword));
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()).find("Dispatch1"), std::string::npos);
    CChangeScreen reloaded;
    EXPECT_EQ(LoadBlock(reloaded, bytes), 0u);
    EXPECT_EQ(reloaded.m_strPassword, key.m_strPassword);
    EXPECT_TRUE(reloaded.AcceptsPassword("Dispatch1"));

    // An empty password is kept as an empty string and not hashed, which is the state in which the
    // key accepted both entries at the start of this test.
    key.SetPassword("");
    EXPECT_EQ(key.m_strPassword, "");
}

TEST(ChangeScreenGroupTest, UncheckedVersion) {
    const auto bytes = CByteBuilder().DWord(5).String("DAYSHIFT").Bytes(UnboundBlock(117)).Get();
    CChangeScreenGroup loaded;
    EXPECT_EQ(LoadBlock(loaded, bytes), 0u);
    EXPECT_EQ(loaded.m_strScreenGroup, "DAYSHIFT");
    auto stored = bytes;
    // The version is the first DWORD, low byte first, so changing byte 0 from 5 to 1 gives the
    // expected output: the load takes version 5, the store writes version 1, and the rest is the
    // same.
    stored[0] = 1;
    EXPECT_EQ(StoreBlock(loaded), stored);
}

TEST(WindowTimerTest, ExactVersions) {
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        uint32_t interval;
        int32_t autoHide;
        const char* screen;
    };
    // Versions 1 and 2 have a DWORD on each side of the interval, here 7 and 9, which are read
    // past: the interval must come out as 30. Version 1 also lacks the screen name. For 0 and 4
    // the CData block follows the version directly and the fields keep their defaults.
    const std::vector<Case> cases = {
        {"v3", CByteBuilder().DWord(3).DWord(30).Word(1).String("Pop").Bytes(UnboundBlock(67)).Get(), 30, 1,
         "Pop"},
        {"v2",
         CByteBuilder()
             .DWord(2)
             .DWord(7)
             .DWord(30)
             .DWord(9)
             .Word(1)
             .String("Pop")
             .Bytes(UnboundBlock(67))
             .Get(),
         30, 1, "Pop"},
        {"v1", CByteBuilder().DWord(1).DWord(7).DWord(30).DWord(9).Word(1).Bytes(UnboundBlock(67)).Get(), 30,
         1, ""},
        {"v4", CByteBuilder().DWord(4).Bytes(UnboundBlock(67)).Get(), 0, 0, ""},
        {"v0", CByteBuilder().DWord(0).Bytes(UnboundBlock(67)).Get(), 0, 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CWindowTimer loaded;
        EXPECT_EQ(LoadBlock(loaded, c.bytes), 0u);
        EXPECT_EQ(loaded.m_dwInterval, c.interval);
        EXPECT_EQ(loaded.m_bAutoHide, c.autoHide);
        EXPECT_EQ(loaded.m_strScreenName, c.screen);
        EXPECT_EQ(loaded.m_wFunctionTypeId, 67);
    }
}

TEST(WindowTimerTest, AutoHideIsStoredAsItsLowWord) {
    CWindowTimer timer;
    // 86400 does not fit in 16 bits, so it shows that the interval is stored as a full DWORD. The
    // flag 0x10001 has the low word 1, which is what the record holds.
    timer.m_dwInterval = 86400;
    timer.m_bAutoHide = 0x10001;
    timer.m_strScreenName = "Night";
    EXPECT_EQ(StoreBlock(timer),
              CByteBuilder().DWord(3).DWord(86400).Word(1).String("Night").Bytes(UnboundBlock(67)).Get());
}

TEST(OnKeyHelpTest, NewAndClonedKeysAreBoundToTheChannelCellControl) {
    COnKeyHelp key;
    EXPECT_EQ(key.m_wBindingKind, BIND_CHANNEL_CELL_CONTROL);
    // The kind is changed on the original so that the clone shows where its own comes from: it has
    // the value of a new key, not the copied 0x0002.
    key.m_wBindingKind = 0x0002;
    auto clone = key.Clone();
    EXPECT_EQ(clone->m_wBindingKind, BIND_CHANNEL_CELL_CONTROL);
    EXPECT_EQ(clone->m_wFunctionTypeId, 38);

    // A loaded key takes the stored binding kind.
    const auto bytes = CByteBuilder().DWord(1).DataBlock(0x4000, 0, 0x4000, 0, 38).Get();
    COnKeyHelp loaded;
    EXPECT_EQ(LoadBlock(loaded, bytes), 0u);
    EXPECT_EQ(loaded.m_wBindingKind, 0x4000);
    EXPECT_EQ(StoreBlock(loaded), bytes);
}

// The keys of these families without fields of their own: DWORD 1, then the
// CData block; any version is read without complaint.
TEST(PlainScreenAndEncoderKeysTest, WriteVersionOneAndReadAnyVersion) {
    const std::pair<const char*, uint16_t> classes[] = {
        {"CChangeScreenPrevious", 13},
        {"CDateTimeSet", 23},
        {"CHelp", 32},
        {"COnKeyHelp", 38},
        {"CStatisticsClear", 56},
        {"CStatisticsPrint", 57},
        {"CWindowDone", 66},
        {"CLogOut", 123},
        {"CStatisticsSet", 128},
        {"CEncoderEntryDisplay", 70},
        {"CEncoderProgram", 28},
        {"CEncoderSend", 29},
    };
    for (const auto& [name, typeId] : classes) {
        SCOPED_TRACE(name);
        const CRuntimeClass* cls = CRuntimeClass::FromName(name);
        ASSERT_NE(cls, nullptr);
        auto key = DowncastOwned<CData>(cls->CreateObject());
        ASSERT_NE(key, nullptr);
        EXPECT_EQ(key->m_wFunctionTypeId, typeId);
        EXPECT_EQ(key->m_wBindingMask, 0x4000);
        // COnKeyHelp starts with another binding kind, so the kind is set here to fit
        // UnboundBlock.
        key->m_wBindingKind = 0x4000;
        // The bytes are compared before the load below, which replaces the kind and the card.
        EXPECT_EQ(StoreBlock(*key), CByteBuilder().DWord(1).Bytes(UnboundBlock(typeId)).Get());
        const auto odd =
            CByteBuilder().DWord(0xDEADBEEF).DataBlock(0x4000, 0, 0x0020, 0, typeId, 2, 1, 1).Get();
        // The card 2, 1, 1 can only come from the CData block, so finding it shows that the block
        // was read after the odd version.
        EXPECT_EQ(LoadBlock(*key, odd), 0u);
        EXPECT_EQ(key->m_card.IsEqual(CCardData(2, 1, 1)), 1);
    }
}

// Each class of these families is registered under its name with the id and
// binding mask of the function type table.
TEST(EncoderAndScreenKeysTest, RegisteredWithTheirTypes) {
    const uint16_t ids[] = {12, 13, 23, 24, 25, 26, 27, 28,  29,  30, 31,
                            32, 38, 56, 57, 66, 67, 70, 117, 123, 128};
    // The expected name and mask come from the type table, so this checks that table and classes
    // agree. The id is printed on failure because the class name is not known until the entry is
    // found.
    for (uint16_t id : ids) {
        const FunctionTypeInfo* type = FindFunctionType(id);
        ASSERT_NE(type, nullptr) << id;
        SCOPED_TRACE(type->className);
        const CRuntimeClass* cls = CRuntimeClass::FromName(type->className);
        ASSERT_NE(cls, nullptr);
        EXPECT_TRUE(cls->IsDerivedFrom(RUNTIME_CLASS(CData)));
        auto key = DowncastOwned<CData>(cls->CreateObject());
        ASSERT_NE(key, nullptr);
        EXPECT_EQ(key->m_wFunctionTypeId, id);
        EXPECT_EQ(key->m_wBindingMask, type->bindingMask);
        // The created object is asked for its class too, which catches a name registered for a
        // different class.
        EXPECT_STREQ(key->GetRuntimeClass()->m_lpszClassName, type->className);
    }
}
