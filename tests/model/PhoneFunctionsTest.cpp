/*
 * Pins the byte layout of the telephone key functions and shows how blocks of older and newer
 * versions are read. A block here is a DWORD version, the fields of the class, then the base
 * block. The tests write the expected bytes by hand with CByteBuilder and compare them with what
 * StoreBlock returns; other hand-made blocks go to LoadBlock to see which fields a version brings
 * and which fall back to a default. The last test gathers the defaults of the classes in one
 * table.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/functions/CCallerIDDisplay.h"
#include "model/functions/CPhoneAnswer.h"
#include "model/functions/CPhoneBookDial.h"
#include "model/functions/CPhoneFlash.h"
#include "model/functions/CPhoneRingMute.h"
#include "model/functions/CPhoneSpeedDial.h"
#include "model/functions/OneFieldPhoneFunctions.h"
#include "model/functions/PhoneBookKeyFunctions.h"
#include "platform/Exceptions.h"
#include "tests/model/FunctionLayoutCase.h"
#include "tests/support/ArchiveTestUtil.h"
#include "tests/support/CByteBuilder.h"

namespace {

// The base block every fixture below ends with.
CByteBuilder& Tail(CByteBuilder& b, uint16_t mask, uint16_t typeId) {
    // The kind written here is 0x0040, while a new object has 0x4000, so finding 0x0040 after a
    // load shows that the base block was read from the right offset. The bytes are appended to the
    // caller's own builder, so a builder may pass through here only once.
    return b.DataBlock(mask, 0, 0x0040, 0, typeId, 0, 0, 0);
}

struct PlainCase {
    const char* className;
    uint16_t typeId;
    uint16_t mask;
};

const PlainCase kPlainPhoneClasses[] = {
    {"CPhoneHold", 39, 0x4000},          {"CPhonePatch", 40, 0x0080},    {"CTelephoneOnline", 58, 0x4000},
    {"CPhoneRelease", 104, 0x4000},      {"CPhoneDisplay", 106, 0x4000}, {"CPhoneRedial", 108, 0x4000},
    {"CPhoneSuperRelease", 110, 0x4000}, {"CPhoneConf", 111, 0x4000},    {"CPhoneMicMute", 149, 0x4000},
};

}  // namespace

// Classes without fields write DWORD 1 before the base block and read any
// version number there.
TEST(PhoneFunctionsTest, PlainClassesWriteVersionOneAndReadAnyVersion) {
    for (const auto& c : kPlainPhoneClasses) {
        SCOPED_TRACE(c.className);
        auto obj = NewFunction(c.className);
        // A failed ASSERT leaves the whole test, not just this round of the loop: a null object is
        // never dereferenced, but the classes after it go unchecked.
        ASSERT_NE(obj, nullptr);
        EXPECT_EQ(obj->FunctionTypeId(), c.typeId);
        EXPECT_EQ(obj->m_wBindingMask, c.mask);
        EXPECT_EQ(StoreBlock(*obj), CByteBuilder().DWord(1).DataBlock(c.mask, 0, 0x4000, 0, c.typeId).Get());
        CByteBuilder b;
        // Read as signed this is -1, read as unsigned it is the largest DWORD, so neither a lower
        // nor an upper limit on the version can hide here.
        b.DWord(0xFFFFFFFF);
        // The block claims mask 0x0001, which no class in the table has. Afterwards the kind is
        // the stored 0x0040 but the mask is still the table's: a load keeps the mask of the class.
        EXPECT_EQ(LoadBlock(*obj, Tail(b, 0x0001, c.typeId).Get()), 0u);
        EXPECT_EQ(obj->m_wBindingKind, 0x0040);
        EXPECT_EQ(obj->m_wBindingMask, c.mask);
    }
}

// The flash key writes version 2; a block of version 1 or lower carries one
// unused DWORD before the base block.
TEST(PhoneFunctionsTest, FlashDropsTheOldDword) {
    CPhoneFlash flash;
    EXPECT_EQ(StoreBlock(flash), CByteBuilder().DWord(2).DataBlock(0x4000, 0, 0x4000, 0, 109).Get());
    // The limit lies between 1 and 2 and must be compared as signed. The version -3 is stored as
    // 0xFFFFFFFD, which as an unsigned number would pass for newer than 2 and leave the extra
    // DWORD unread.
    const struct {
        int32_t version;
        bool hasDropped;
    } cases[] = {{-3, true}, {0, true}, {1, true}, {2, false}, {9, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.version);
        CByteBuilder b;
        b.DWord(static_cast<uint32_t>(c.version));
        if (c.hasDropped) {
            // If this were not skipped, everything after it would be read four bytes too early;
            // the check of the kind below is there to catch that.
            b.DWord(0xDEADBEEF);
        }
        CPhoneFlash loaded;
        EXPECT_EQ(LoadBlock(loaded, Tail(b, 0x4000, 109).Get()), 0u);
        EXPECT_EQ(loaded.m_wBindingKind, 0x0040);
    }
}

TEST(PhoneFunctionsTest, PhoneBookDialStoresVersionFour) {
    CPhoneBookDial dial;
    EXPECT_EQ(dial.FunctionTypeId(), 78);
    EXPECT_EQ(dial.m_wBindingMask, 0x0040);
    // Every field gets a value other than its default, so one that is not stored shows up. -10.5
    // has an exact binary form, which lets the float be compared byte for byte.
    dial.m_nPhoneBook = 3;
    dial.m_strPrefix = "9,";
    dial.m_nDigitDuration = 200;
    dial.m_nDigitGap = 80;
    dial.m_fLevel = -10.5f;
    dial.m_bPickupLine = 1;
    dial.m_strLineGroup = "Admin";
    dial.m_bFlashLine = 1;
    const auto expected = CByteBuilder()
                              .DWord(4)
                              .DWord(3)
                              .String("9,")
                              .DWord(200)
                              .DWord(80)
                              .Float(-10.5f)
                              .DWord(1)
                              .String("Admin")
                              .DWord(1)
                              .DataBlock(0x0040, 0, 0x4000, 0, 78)
                              .Get();
    EXPECT_EQ(StoreBlock(dial), expected);
}

// Every older layout of the dial key, chosen by signed threshold; what a
// layout lacks keeps its default.
TEST(PhoneFunctionsTest, PhoneBookDialOlderLayouts) {
    // Builds the version 4 layout under any version number. It stops before the base block so that
    // a case can add a DWORD of its own, as v3 does.
    auto full = [](int32_t version) {
        return CByteBuilder()
            .DWord(static_cast<uint32_t>(version))
            .DWord(7)
            .String("8")
            .DWord(300)
            .DWord(90)
            .Float(-12.0f)
            .DWord(1)
            .String("Grp")
            .DWord(1);
    };
    // hasTiming covers the prefix, both digit times and the level, which come in with version 2.
    // hasLine covers the pickup flag, the line group and the flash flag, which come in with
    // version 3. The phone book number is in every layout.
    struct Case {
        const char* name;
        CByteBuilder bytes;
        bool hasTiming;
        bool hasLine;
    };
    // Version 1 and anything below holds just the phone book number; 0xFFFFFFFE is -2 as a signed
    // number and so belongs there too. Version 3 has the fields of version 4 plus one DWORD after
    // them that is dropped. A higher number such as 5 is read like 4.
    std::vector<Case> cases = {
        {"v1", CByteBuilder().DWord(1).DWord(7), false, false},
        {"v0", CByteBuilder().DWord(0).DWord(7), false, false},
        {"negative", CByteBuilder().DWord(0xFFFFFFFE).DWord(7), false, false},
        {"v2", CByteBuilder().DWord(2).DWord(7).String("8").DWord(300).DWord(90).Float(-12.0f), true, false},
        {"v3", full(3).DWord(0x12345678), true, true},
        {"v4", full(4), true, true},
        {"v5 as current", full(5), true, true},
    };
    // Not const, because Tail appends the base block to c.bytes.
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        CPhoneBookDial dial;  // filled first: a missing field must get its default
        dial.m_strPrefix = "x";
        dial.m_nDigitDuration = dial.m_nDigitGap = 1;
        dial.m_fLevel = -1.0f;
        dial.m_bPickupLine = dial.m_bFlashLine = 1;
        dial.m_strLineGroup = "x";
        EXPECT_EQ(LoadBlock(dial, Tail(c.bytes, 0x0040, 78).Get()), 0u);
        EXPECT_EQ(dial.m_nPhoneBook, 7);
        // Traced for v2: the block gives 8, 300, 90 and -12.0, while the line fields go from the
        // values set above to 0, empty and 0. For v1 the first four fall back as well, to empty,
        // 150, 50 and -6.0.
        EXPECT_EQ(dial.m_strPrefix, c.hasTiming ? "8" : "");
        EXPECT_EQ(dial.m_nDigitDuration, c.hasTiming ? 300 : 150);
        EXPECT_EQ(dial.m_nDigitGap, c.hasTiming ? 90 : 50);
        EXPECT_FLOAT_EQ(dial.m_fLevel, c.hasTiming ? -12.0f : -6.0f);
        EXPECT_EQ(dial.m_bPickupLine, c.hasLine ? 1 : 0);
        EXPECT_EQ(dial.m_strLineGroup, c.hasLine ? "Grp" : "");
        EXPECT_EQ(dial.m_bFlashLine, c.hasLine ? 1 : 0);
        EXPECT_EQ(dial.m_wBindingKind, 0x0040);
    }
}

TEST(PhoneFunctionsTest, SpeedDialLayouts) {
    CPhoneSpeedDial speed;
    speed.m_strNumber = "5551234";
    speed.m_bPickupLine = 1;
    speed.m_strLineGroup = "Out";
    speed.m_bFlashLine = 1;
    EXPECT_EQ(StoreBlock(speed), CByteBuilder()
                                     .DWord(3)
                                     .String("5551234")
                                     .DWord(1)
                                     .String("Out")
                                     .DWord(1)
                                     .DataBlock(0x4000, 0, 0x4000, 0, 107)
                                     .Get());

    auto fields = [](int32_t version) {
        return CByteBuilder()
            .DWord(static_cast<uint32_t>(version))
            .String("911")
            .DWord(1)
            .String("G")
            .DWord(1);
    };
    struct Case {
        const char* name;
        CByteBuilder bytes;
        bool hasLine;
    };
    // The steps come one version earlier than for the dial key: up to version 1 there is only the
    // number, version 2 adds the line fields and one DWORD that is dropped, version 3 goes without
    // that DWORD, and 8 is read like 3.
    std::vector<Case> cases = {
        {"v1", CByteBuilder().DWord(1).String("911"), false},
        {"v0", CByteBuilder().DWord(0).String("911"), false},
        {"v2", fields(2).DWord(0xAAAAAAAA), true},
        {"v3", fields(3), true},
        {"v8", fields(8), true},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Built from speed, whose line fields are set, and not as an empty key. For v0 and v1 the
        // load must therefore reset the flags and the group; merely skipping them would not do.
        CPhoneSpeedDial loaded(&speed);
        EXPECT_EQ(LoadBlock(loaded, Tail(c.bytes, 0x4000, 107).Get()), 0u);
        EXPECT_EQ(loaded.m_strNumber, "911");
        EXPECT_EQ(loaded.m_bPickupLine, c.hasLine ? 1 : 0);
        EXPECT_EQ(loaded.m_strLineGroup, c.hasLine ? "G" : "");
        EXPECT_EQ(loaded.m_bFlashLine, c.hasLine ? 1 : 0);
    }
}

TEST(PhoneFunctionsTest, AnswerLayouts) {
    CPhoneAnswer answer;
    answer.m_strLineGroup = "911 Lines";
    answer.m_strScreenName = "Call";
    EXPECT_EQ(StoreBlock(answer), CByteBuilder()
                                      .DWord(2)
                                      .String("911 Lines")
                                      .String("Call")
                                      .DataBlock(0x4000, 0, 0x4000, 0, 125)
                                      .Get());
    // Version 1 ends after the line group. The screen name is filled beforehand so that finding it
    // empty proves a reset and not just a default.
    CPhoneAnswer v1;
    v1.m_strScreenName = "stale";
    CByteBuilder b;
    b.DWord(1).String("Lines");
    EXPECT_EQ(LoadBlock(v1, Tail(b, 0x4000, 125).Get()), 0u);
    EXPECT_EQ(v1.m_strLineGroup, "Lines");
    EXPECT_EQ(v1.m_strScreenName, "");

    CPhoneAnswer v2;
    EXPECT_EQ(LoadBlock(v2, StoreBlock(answer)), 0u);
    EXPECT_EQ(v2.m_strLineGroup, "911 Lines");
    EXPECT_EQ(v2.m_strScreenName, "Call");
}

// The classes of one field each, and the phone book keys: defaults, the
// stored layout and a load that reads the field whatever version precedes it.
TEST(PhoneFunctionsTest, OneFieldClasses) {
    // The fields are kept as ready bytes, so one loop serves DWORD and string fields alike. The
    // two values must differ, or the load would prove nothing.
    struct Case {
        const char* className;
        uint16_t typeId;
        uint16_t mask;
        CByteBuilder defaultField;
        CByteBuilder otherField;
    };
    // CPhoneHoldPickup is the one class here whose default is not zero or empty: it starts at 1,
    // so its other value is 0. The phone book keys have mask 0x0040, the rest 0x4000.
    std::vector<Case> cases = {
        {"CPhoneBookDisplay", 74, 0x0040, CByteBuilder().DWord(0), CByteBuilder().DWord(9)},
        {"CPhoneBookAdd", 75, 0x0040, CByteBuilder().DWord(0), CByteBuilder().DWord(9)},
        {"CPhoneBookDelete", 76, 0x0040, CByteBuilder().DWord(0), CByteBuilder().DWord(9)},
        {"CPhoneBookEdit", 77, 0x0040, CByteBuilder().DWord(0), CByteBuilder().DWord(9)},
        {"CPhoneBookSearch", 79, 0x0040, CByteBuilder().DWord(0), CByteBuilder().DWord(9)},
        {"CPhoneCell", 103, 0x4000, CByteBuilder().String(""), CByteBuilder().String("Line 1")},
        {"CPhoneDigit", 105, 0x4000, CByteBuilder().String(""), CByteBuilder().String("#")},
        {"CCallerIDClear", 122, 0x4000, CByteBuilder().String(""), CByteBuilder().String("TEL2")},
        {"CPhoneHoldPickup", 124, 0x4000, CByteBuilder().DWord(1), CByteBuilder().DWord(0)},
        {"CPhoneOutgoing", 126, 0x4000, CByteBuilder().String(""), CByteBuilder().String("Trunks")},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.className);
        auto obj = NewFunction(c.className);
        ASSERT_NE(obj, nullptr);
        EXPECT_EQ(obj->FunctionTypeId(), c.typeId);
        EXPECT_EQ(StoreBlock(*obj), CByteBuilder()
                                        .DWord(1)
                                        .Bytes(c.defaultField.Get())
                                        .DataBlock(c.mask, 0, 0x4000, 0, c.typeId)
                                        .Get());
        CByteBuilder b;
        b.DWord(0x7FFFFFFF).Bytes(c.otherField.Get());
        EXPECT_EQ(LoadBlock(*obj, Tail(b, c.mask, c.typeId).Get()), 0u);
        // The original is destroyed before the copy is stored, so the copy has to own its data. It
        // also keeps the loaded kind 0x0040, while its version is written as 1 again and not as
        // the number loaded.
        auto copy = obj->Clone();
        obj.reset();
        EXPECT_EQ(StoreBlock(*copy), CByteBuilder()
                                         .DWord(1)
                                         .Bytes(c.otherField.Get())
                                         .DataBlock(c.mask, 0, 0x0040, 0, c.typeId)
                                         .Get());
    }
}

TEST(PhoneFunctionsTest, CallerIdDisplayRoundTrip) {
    CCallerIDDisplay display;
    display.m_strLineName = "QPL Line 3";
    // The enum value is stored as DWORD 1, so its number is part of the format and cannot be
    // changed without breaking stored blocks.
    display.m_nDisplayType = CALLER_ID_NUMBER_AND_NAME;
    const auto bytes = StoreBlock(display);
    EXPECT_EQ(
        bytes,
        CByteBuilder().DWord(1).String("QPL Line 3").DWord(1).DataBlock(0x4000, 0, 0x4000, 0, 121).Get());
    auto copy = display.Clone();
    EXPECT_EQ(StoreBlock(*copy), bytes);
}

TEST(PhoneFunctionsTest, RingMuteCopySkipsEmptyNames) {
    CPhoneRingMute source;
    source.m_lineGroups = {"Admin", "", "Emergency"};
    CPhoneRingMute copy(&source);
    EXPECT_EQ(copy.m_lineGroups, (std::vector<std::string>{"Admin", "Emergency"}));
    // Appending would give four names: the two already held and the two that are not empty.
    copy.CopyFrom(source);  // emptied first, not appended to
    EXPECT_EQ(copy.m_lineGroups.size(), 2u);

    EXPECT_EQ(StoreBlock(copy), CByteBuilder()
                                    .DWord(1)
                                    .Word(2)
                                    .String("Admin")
                                    .String("Emergency")
                                    .DataBlock(0x4000, 0, 0x4000, 0, 152)
                                    .Get());
    CPhoneRingMute loaded;
    // The load has to replace this name; adding to it would leave three.
    loaded.m_lineGroups = {"old"};
    EXPECT_EQ(LoadBlock(loaded, StoreBlock(copy)), 0u);
    EXPECT_EQ(loaded.m_lineGroups, copy.m_lineGroups);
}

// A list count larger than the bytes left is damage, not an allocation.
TEST(PhoneFunctionsTest, RingMuteCountBeyondDataThrows) {
    CPhoneRingMute mute;
    // The count promises 65535 names, but only a few bytes follow and there is no base block, so
    // the load has to end in the archive's exception.
    const auto bytes = CByteBuilder().DWord(1).Word(0xFFFF).DWord(0x7FFFFFFF).String("x").Get();
    EXPECT_THROW(LoadBlock(mute, bytes), CArchiveException);
}

// Every telephone class: registered under its name with the id and mask of
// the type table, and what a new object stores (its defaults).
TEST(PhoneFunctionsTest, NewObjectsMatchTheTypeTable) {
    // A case's builder holds only the version and the default fields; the id and mask stand beside
    // it and the base block is left out. The version is 1 except for CPhoneBookDial (4),
    // CPhoneSpeedDial (3), CPhoneFlash and CPhoneAnswer (2). The WORD 0 of CPhoneRingMute is the
    // count of an empty list.
    const FunctionLayoutCase cases[] = {
        {"CPhoneHold", 39, 0x4000, CByteBuilder().DWord(1)},
        {"CPhonePatch", 40, 0x0080, CByteBuilder().DWord(1)},
        {"CTelephoneOnline", 58, 0x4000, CByteBuilder().DWord(1)},
        {"CPhoneBookDisplay", 74, 0x0040, CByteBuilder().DWord(1).DWord(0)},
        {"CPhoneBookAdd", 75, 0x0040, CByteBuilder().DWord(1).DWord(0)},
        {"CPhoneBookDelete", 76, 0x0040, CByteBuilder().DWord(1).DWord(0)},
        {"CPhoneBookEdit", 77, 0x0040, CByteBuilder().DWord(1).DWord(0)},
        {"CPhoneBookDial", 78, 0x0040,
         CByteBuilder()
             .DWord(4)
             .DWord(0)
             .String("")
             .DWord(150)
             .DWord(50)
             .Float(-6.0f)
             .DWord(0)
             .String("")
             .DWord(0)},
        {"CPhoneBookSearch", 79, 0x0040, CByteBuilder().DWord(1).DWord(0)},
        {"CPhoneCell", 103, 0x4000, CByteBuilder().DWord(1).String("")},
        {"CPhoneRelease", 104, 0x4000, CByteBuilder().DWord(1)},
        {"CPhoneDigit", 105, 0x4000, CByteBuilder().DWord(1).String("")},
        {"CPhoneDisplay", 106, 0x4000, CByteBuilder().DWord(1)},
        {"CPhoneSpeedDial", 107, 0x4000, CByteBuilder().DWord(3).String("").DWord(0).String("").DWord(0)},
        {"CPhoneRedial", 108, 0x4000, CByteBuilder().DWord(1)},
        {"CPhoneFlash", 109, 0x4000, CByteBuilder().DWord(2)},
        {"CPhoneSuperRelease", 110, 0x4000, CByteBuilder().DWord(1)},
        {"CPhoneConf", 111, 0x4000, CByteBuilder().DWord(1)},
        {"CCallerIDDisplay", 121, 0x4000, CByteBuilder().DWord(1).String("").DWord(0)},
        {"CCallerIDClear", 122, 0x4000, CByteBuilder().DWord(1).String("")},
        {"CPhoneHoldPickup", 124, 0x4000, CByteBuilder().DWord(1).DWord(1)},
        {"CPhoneAnswer", 125, 0x4000, CByteBuilder().DWord(2).String("").String("")},
        {"CPhoneOutgoing", 126, 0x4000, CByteBuilder().DWord(1).String("")},
        {"CPhoneMicMute", 149, 0x4000, CByteBuilder().DWord(1)},
        {"CPhoneRingMute", 152, 0x4000, CByteBuilder().DWord(1).Word(0)},
    };
    for (const auto& c : cases) {
        ExpectNewObjectLayout(c);
    }
}
