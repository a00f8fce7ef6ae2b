/*
 * Pins down the stored byte layout of the E911 function classes and of the column definitions a
 * queue display owns. Expected bytes are built by hand as a version DWORD, the class's own fields
 * and then the base data block, and are compared with what an object stores. The same bytes are
 * loaded back to check field values, older versions and damaged input. Clones and copies are
 * stored as well, to show that they carry the same data without sharing owned objects. A change to
 * field order, width or default therefore fails here before it makes existing files unreadable.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/CColumnDef.h"
#include "model/functions/CE911AliDisplayPrint.h"
#include "model/functions/CE911AliSendFax.h"
#include "model/functions/CE911AniDisplay.h"
#include "model/functions/CE911BargeIn.h"
#include "model/functions/CE911CallQueueDisplay.h"
#include "model/functions/CE911CallRingBack.h"
#include "model/functions/CE911TddKeyEntry.h"
#include "model/functions/CE911TddKeyboard.h"
#include "model/functions/CE911TddMessageList.h"
#include "model/functions/OneFieldE911Functions.h"
#include "model/functions/PlainE911Functions.h"
#include "platform/Exceptions.h"
#include "tests/model/FunctionLayoutCase.h"
#include "tests/support/ArchiveTestUtil.h"
#include "tests/support/CByteBuilder.h"

namespace {

// Appends the base block that follows a class's own fields. Its third value is 0x0001 where a new
// object stores 0x4000, so after a load m_wBindingKind shows whether the base block was really
// reached and read. The builder is taken by value, so the caller's builder is not extended.
std::vector<uint8_t> WithBase(CByteBuilder b, uint16_t typeId) {
    return b.DataBlock(0x4000, 0, 0x0001, 0, typeId).Get();
}

// A queue display holding columns of the given field numbers and labels.
void AddColumns(CE911CallQueueDisplay& display, const std::vector<std::pair<int32_t, std::string>>& columns) {
    // Columns are appended, so those the display already holds stay in front.
    for (const auto& [field, label] : columns) {
        display.m_columns.push_back(std::make_unique<CColumnDef>(field, label));
    }
}

}  // namespace

TEST(E911FunctionsTest, PlainClassesWriteVersionOne) {
    const std::pair<const char*, uint16_t> classes[] = {
        {"CE911TddDisplay", 141},   {"CE911TddVco", 142},         {"CE911TddHco", 143},
        {"CE911TddMode", 144},      {"CE911TddBaudotAscii", 145}, {"CCallNotesEntry", 155},
        {"CCallNotesDisplay", 156},
    };
    for (auto [name, typeId] : classes) {
        // Names the class in a failure message, since the loop runs the same checks for each.
        SCOPED_TRACE(name);
        auto obj = NewFunction(name);
        ASSERT_NE(obj, nullptr);
        EXPECT_EQ(StoreBlock(*obj), CByteBuilder().DWord(1).DataBlock(0x4000, 0, 0x4000, 0, typeId).Get());
        // Version 42 is accepted although these classes store 1. They have no fields of their own,
        // so the base block must start right after the version DWORD.
        EXPECT_EQ(LoadBlock(*obj, WithBase(CByteBuilder().DWord(42), typeId)), 0u);
        EXPECT_EQ(obj->m_wBindingKind, 0x0001);
    }
}

// Every class of one DWORD: default, stored layout, and the DWORD read
// whatever version precedes it.
TEST(E911FunctionsTest, GroupNumberClassesReadTheirDwordAtAnyVersion) {
    const struct {
        const char* name;
        uint16_t typeId;
        uint32_t defaultValue;
    } classes[] = {
        {"CE911CallQueueAnswer", 130, 1},   {"CE911CallQueueClear", 132, 1},
        {"CE911AliDisplay", 134, 1},        {"CE911AniDisplayClear", 135, 1},
        {"CE911AliDisplayRefresh", 137, 1}, {"CE911AliDataRequest", 138, 1},
        {"CE911TddMessageSend", 148, 1},    {"CE911DroppedCallRefresh", 151, 1},
        {"CE911SiteInfo", 154, 1},          {"CE911Utility", 153, 0},
    };
    for (const auto& c : classes) {
        SCOPED_TRACE(c.name);
        auto obj = NewFunction(c.name);
        ASSERT_NE(obj, nullptr);
        EXPECT_EQ(obj->FunctionTypeId(), c.typeId);
        EXPECT_EQ(
            StoreBlock(*obj),
            CByteBuilder().DWord(1).DWord(c.defaultValue).DataBlock(0x4000, 0, 0x4000, 0, c.typeId).Get());
        // The version read is not kept: after loading 0, 7 or 0xFFFFFFFF the object still stores
        // version 1. The value 33 and the base block's 0x0001 do come back out, so only the
        // version DWORD is normalised.
        for (uint32_t version : {0u, 1u, 7u, 0xFFFFFFFFu}) {
            EXPECT_EQ(LoadBlock(*obj, WithBase(CByteBuilder().DWord(version).DWord(33), c.typeId)), 0u);
            EXPECT_EQ(StoreBlock(*obj),
                      CByteBuilder().DWord(1).DWord(33).DataBlock(0x4000, 0, 0x0001, 0, c.typeId).Get());
        }
    }
}

TEST(E911FunctionsTest, CallQueueDisplayWithoutColumns) {
    CE911CallQueueDisplay display;
    EXPECT_EQ(display.m_nGroup, 1);
    EXPECT_EQ(display.m_nQueueType, E911_QUEUE_RINGING);
    EXPECT_EQ(display.m_nDaysOld, 1);
    EXPECT_TRUE(display.m_columns.empty());
    const auto bytes = StoreBlock(display);
    // The order is version 1, group 1, queue type 0 for ringing, days 1, then the column count.
    // The count is a WORD, not a DWORD, and is written even when there are no columns.
    EXPECT_EQ(bytes, CByteBuilder()
                         .DWord(1)
                         .DWord(1)
                         .DWord(0)
                         .DWord(1)
                         .Word(0)
                         .DataBlock(0x4000, 0, 0x4000, 0, 129)
                         .Get());
    CE911CallQueueDisplay loaded;
    EXPECT_EQ(LoadBlock(loaded, bytes), 0u);
    EXPECT_TRUE(loaded.m_columns.empty());
}

// Columns are object records: the first carries the class record, the
// second refers to the class by index; the column block holds the field
// number before the label.
TEST(E911FunctionsTest, CallQueueDisplayColumnsRoundTrip) {
    CE911CallQueueDisplay display;
    display.m_nGroup = 4;
    display.m_nQueueType = E911_QUEUE_DROPPED;
    display.m_nDaysOld = 3;
    AddColumns(display, {{1, "Number"}, {11, "Name"}});
    // After the count of 2, the first column brings the class record, which takes index 1 in the
    // archive. The second column then needs only 0x8001, the class flag 0x8000 combined with index
    // 1. Each column also has its own version DWORD before the field number, and the display's
    // base block comes after the last column.
    const auto expected = CByteBuilder()
                              .DWord(1)
                              .DWord(4)
                              .DWord(2)
                              .DWord(3)
                              .Word(2)
                              .NewClass("CColumnDef")
                              .DWord(1)
                              .DWord(1)
                              .String("Number")
                              .Word(0x8001)
                              .DWord(1)
                              .DWord(11)
                              .String("Name")
                              .DataBlock(0x4000, 0, 0x4000, 0, 129)
                              .Get();
    EXPECT_EQ(StoreBlock(display), expected);

    CE911CallQueueDisplay loaded;
    EXPECT_EQ(LoadBlock(loaded, expected), 0u);
    EXPECT_EQ(loaded.m_nGroup, 4);
    EXPECT_EQ(loaded.m_nQueueType, 2);
    EXPECT_EQ(loaded.m_nDaysOld, 3);
    ASSERT_EQ(loaded.m_columns.size(), 2u);
    // The second column is the one read through the class index, so its values show that the
    // reference was resolved.
    EXPECT_EQ(loaded.m_columns[1]->m_nAliField, 11);
    EXPECT_EQ(loaded.m_columns[1]->m_strLabel, "Name");
}

TEST(E911FunctionsTest, CallQueueDisplayCloneOwnsItsColumns) {
    auto source = std::make_unique<CE911CallQueueDisplay>();
    AddColumns(*source, {{1, "A"}, {5, "B"}, {23, "C"}});
    auto clone = source->Clone();
    auto* copy = DynamicDowncast<CE911CallQueueDisplay>(clone.get());
    ASSERT_NE(copy, nullptr);
    ASSERT_EQ(copy->m_columns.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        // Equal pointers would mean that two displays own the same column, and it would be deleted
        // twice.
        EXPECT_NE(copy->m_columns[i].get(), source->m_columns[i].get());
    }
    const auto sourceBytes = StoreBlock(*source);
    // The clone is destroyed before the source is stored again, so a column shared between them
    // would show up as damaged bytes or a crash.
    clone.reset();
    EXPECT_EQ(StoreBlock(*source), sourceBytes);

    // A copy replaces the columns it held.
    CE911CallQueueDisplay target;
    AddColumns(target, {{2, "old"}});
    target.CopyFrom(*source);
    // The source goes away first, so the columns read below must belong to the target. Three
    // columns and not four show that "old" was dropped.
    source.reset();
    ASSERT_EQ(target.m_columns.size(), 3u);
    EXPECT_EQ(target.m_columns[2]->m_strLabel, "C");
    EXPECT_EQ(target.m_columns[2]->m_nAliField, 23);
}

TEST(E911FunctionsTest, CallQueueDisplayRejectsDamagedColumns) {
    // Builds the valid part in front of the column count: version, group, queue type and days.
    // Each call returns a new builder, so the cases cannot add to each other's bytes.
    auto head = [] { return CByteBuilder().DWord(1).DWord(1).DWord(0).DWord(1); };
    // The first case holds one well-formed object of a class that is not a column, and the second
    // uses tag 0, a null object that the archive format allows but the display refuses. In the
    // third, 0xFFFF announces a 32-bit count, and 100000 columns cannot fit in the bytes left. The
    // last ends after the column's version DWORD.
    const struct {
        const char* name;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"wrong element class",
         WithBase(head().Word(1).NewClass("CE911TddVco").DWord(1).DataBlock(0x4000, 0, 0x4000, 0, 142), 129)},
        {"null column", WithBase(head().Word(1).Word(0), 129)},
        {"count beyond data", WithBase(head().Word(0xFFFF).DWord(100000), 129)},
        {"truncated column", head().Word(1).NewClass("CColumnDef").DWord(1).Get()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new display for each case keeps the remains of one failed load out of the next.
        CE911CallQueueDisplay display;
        // Loading a block reports damage by throwing, so whoever calls it directly has to catch
        // the exception.
        EXPECT_THROW(LoadBlock(display, c.bytes), CArchiveException);
    }
}

TEST(E911FunctionsTest, ColumnDefBlock) {
    CColumnDef column;
    EXPECT_EQ(column.m_nAliField, 1);
    // A column has no base block: its data ends with the label, which is why WithBase is not used
    // here.
    EXPECT_EQ(LoadBlock(column, CByteBuilder().DWord(1).DWord(11).String("Customer").Get()), 0u);
    EXPECT_EQ(column.m_nAliField, 11);
    EXPECT_EQ(column.m_strLabel, "Customer");
}

// Classes that lack fields in older versions: those fields get their
// defaults; a higher version is read as the current layout.
TEST(E911FunctionsTest, OlderLayouts) {
    {
        CE911CallRingBack ringBack;
        // Version 1 has no prefix string. The value set beforehand shows that the load clears it,
        // so an object that is reused does not keep its old prefix.
        ringBack.m_strPrefix = "9";
        EXPECT_EQ(
            LoadBlock(ringBack, WithBase(CByteBuilder().DWord(1).DWord(5).DWord(1).String("Lines"), 131)),
            0u);
        EXPECT_EQ(ringBack.m_nGroup, 5);
        EXPECT_EQ(ringBack.m_nRingBackType, E911_RING_BACK_FROM_CALL_QUEUE);
        EXPECT_EQ(ringBack.m_strLineGroup, "Lines");
        EXPECT_EQ(ringBack.m_strPrefix, "");
        // Version 3 is above the 2 this class stores, yet the prefix is read just as in version 2.
        EXPECT_EQ(
            LoadBlock(ringBack,
                      WithBase(CByteBuilder().DWord(3).DWord(5).DWord(0).String("L").String("8,"), 131)),
            0u);
        EXPECT_EQ(ringBack.m_strPrefix, "8,");
    }
    {
        CE911AliDisplayPrint print;
        // Starts from the opposite of the default, so the 0 expected after loading version 1 can
        // only come from the load itself.
        print.m_bPromptMessage = 1;
        EXPECT_EQ(LoadBlock(print, WithBase(CByteBuilder().DWord(1).DWord(6), 136)), 0u);
        EXPECT_EQ(print.m_nGroup, 6);
        EXPECT_EQ(print.m_bPromptMessage, 0);
        EXPECT_EQ(LoadBlock(print, WithBase(CByteBuilder().DWord(2).DWord(6).DWord(1), 136)), 0u);
        EXPECT_EQ(print.m_bPromptMessage, 1);
    }
    // Versions 0 and 1 store no position, so the base block follows the version directly. Reading
    // x and y anyway would consume bytes of that block; the binding kind of 0x0001 shows that it
    // was read from the right place.
    for (uint32_t oldVersion : {1u, 0u}) {
        CE911TddKeyboard keyboard;
        keyboard.m_nX = 10;
        keyboard.m_nY = 20;
        EXPECT_EQ(LoadBlock(keyboard, WithBase(CByteBuilder().DWord(oldVersion), 146)), 0u);
        EXPECT_EQ(keyboard.m_nX, 0);
        EXPECT_EQ(keyboard.m_nY, 0);
        EXPECT_EQ(keyboard.m_wBindingKind, 0x0001);
    }
}

// The current layouts of the classes with several fields, byte by byte, and
// their clones storing the same bytes.
TEST(E911FunctionsTest, CurrentLayoutsAndClones) {
    // Neighbouring fields mostly get different values, such as x 100 and y 200, so fields stored
    // in the wrong order change the bytes.
    CE911CallRingBack ringBack;
    ringBack.m_nGroup = 2;
    ringBack.m_nRingBackType = 1;
    ringBack.m_strLineGroup = "Out";
    ringBack.m_strPrefix = "9";
    CE911AniDisplay ani;
    ani.m_nGroup = 3;
    ani.m_b20Digit = 1;
    CE911AliDisplayPrint print;
    print.m_nGroup = 4;
    print.m_bPromptMessage = 1;
    CE911AliSendFax fax;
    fax.m_nGroup = 5;
    fax.m_strFaxNumber = "5550100";
    fax.m_bPromptMessage = 1;
    CE911BargeIn bargeIn;
    // The constant starts with a space, and the expected bytes keep it: the line name is stored
    // untrimmed.
    bargeIn.m_strLineName = kE911BargeInPhoneCell;
    bargeIn.m_bSilent = 1;
    CE911TddKeyboard keyboard;
    keyboard.m_nX = 100;
    keyboard.m_nY = 200;
    CE911TddKeyEntry keyEntry;
    keyEntry.m_nX = 300;
    keyEntry.m_nY = 400;
    CE911TddMessageList messages;
    messages.m_nGroup = 6;
    // The empty message in the middle counts as an entry and is stored as an empty string, so the
    // count is 3.
    messages.m_messages = {"GA", "", "SK"};

    // The expected bytes stop before the base block, which the loop appends with each object's
    // type id. The pointers refer to the locals above and own nothing.
    const struct {
        CData* obj;
        std::vector<uint8_t> expected;
    } cases[] = {
        {&ringBack, CByteBuilder().DWord(2).DWord(2).DWord(1).String("Out").String("9").Get()},
        {&ani, CByteBuilder().DWord(1).DWord(3).DWord(1).Get()},
        {&print, CByteBuilder().DWord(2).DWord(4).DWord(1).Get()},
        {&fax, CByteBuilder().DWord(1).DWord(5).String("5550100").DWord(1).Get()},
        {&bargeIn, CByteBuilder().DWord(1).String(" Phone Cell").DWord(1).Get()},
        {&keyboard, CByteBuilder().DWord(2).DWord(100).DWord(200).Get()},
        {&keyEntry, CByteBuilder().DWord(1).DWord(300).DWord(400).Get()},
        {&messages, CByteBuilder().DWord(1).DWord(6).Word(3).String("GA").String("").String("SK").Get()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.obj->GetRuntimeClass()->m_lpszClassName);
        const uint16_t typeId = c.obj->FunctionTypeId();
        const auto expected = CByteBuilder().Bytes(c.expected).DataBlock(0x4000, 0, 0x4000, 0, typeId).Get();
        EXPECT_EQ(StoreBlock(*c.obj), expected);
        // Cloning goes through a CData pointer, so the copy must come from the derived class. If a
        // class fell back to its parent's clone, the runtime class or the stored bytes would
        // differ.
        auto copy = c.obj->Clone();
        EXPECT_EQ(copy->GetRuntimeClass(), c.obj->GetRuntimeClass());
        EXPECT_EQ(StoreBlock(*copy), expected);
        // Starts from an object with default values, so matching bytes must come from the load. A
        // field that is stored but not read back would show its default here.
        auto fresh = DowncastOwned<CData>(c.obj->GetRuntimeClass()->CreateObject());
        EXPECT_EQ(LoadBlock(*fresh, expected), 0u);
        EXPECT_EQ(StoreBlock(*fresh), expected);
    }
}

// Every E911 class: registered under its name with the id and mask of the
// type table, and what a new object stores (its defaults).
TEST(E911FunctionsTest, NewObjectsMatchTheTypeTable) {
    // Each row gives the class name, type id, mask and the class's own default bytes, without the
    // base block. The ids have gaps, with 148 followed by 150 and 151 by 153, so an id cannot be
    // worked out from a row's position. The ring-back, ALI print and keyboard classes store
    // version 2 and the others version 1.
    const FunctionLayoutCase cases[] = {
        {"CE911CallQueueDisplay", 129, 0x4000, CByteBuilder().DWord(1).DWord(1).DWord(0).DWord(1).Word(0)},
        {"CE911CallQueueAnswer", 130, 0x4000, CByteBuilder().DWord(1).DWord(1)},
        {"CE911CallRingBack", 131, 0x4000, CByteBuilder().DWord(2).DWord(1).DWord(0).String("").String("")},
        {"CE911CallQueueClear", 132, 0x4000, CByteBuilder().DWord(1).DWord(1)},
        {"CE911AniDisplay", 133, 0x4000, CByteBuilder().DWord(1).DWord(1).DWord(0)},
        {"CE911AliDisplay", 134, 0x4000, CByteBuilder().DWord(1).DWord(1)},
        {"CE911AniDisplayClear", 135, 0x4000, CByteBuilder().DWord(1).DWord(1)},
        {"CE911AliDisplayPrint", 136, 0x4000, CByteBuilder().DWord(2).DWord(1).DWord(0)},
        {"CE911AliDisplayRefresh", 137, 0x4000, CByteBuilder().DWord(1).DWord(1)},
        {"CE911AliDataRequest", 138, 0x4000, CByteBuilder().DWord(1).DWord(1)},
        {"CE911AliSendFax", 139, 0x4000, CByteBuilder().DWord(1).DWord(1).String("").DWord(0)},
        {"CE911BargeIn", 140, 0x4000, CByteBuilder().DWord(1).String("").DWord(0)},
        {"CE911TddDisplay", 141, 0x4000, CByteBuilder().DWord(1)},
        {"CE911TddVco", 142, 0x4000, CByteBuilder().DWord(1)},
        {"CE911TddHco", 143, 0x4000, CByteBuilder().DWord(1)},
        {"CE911TddMode", 144, 0x4000, CByteBuilder().DWord(1)},
        {"CE911TddBaudotAscii", 145, 0x4000, CByteBuilder().DWord(1)},
        {"CE911TddKeyboard", 146, 0x4000, CByteBuilder().DWord(2).DWord(0).DWord(0)},
        {"CE911TddMessageList", 147, 0x4000, CByteBuilder().DWord(1).DWord(1).Word(0)},
        {"CE911TddMessageSend", 148, 0x4000, CByteBuilder().DWord(1).DWord(1)},
        {"CE911TddKeyEntry", 150, 0x4000, CByteBuilder().DWord(1).DWord(0).DWord(0)},
        {"CE911DroppedCallRefresh", 151, 0x4000, CByteBuilder().DWord(1).DWord(1)},
        {"CE911Utility", 153, 0x4000, CByteBuilder().DWord(1).DWord(0)},
        {"CE911SiteInfo", 154, 0x4000, CByteBuilder().DWord(1).DWord(1)},
        {"CCallNotesEntry", 155, 0x4000, CByteBuilder().DWord(1)},
        {"CCallNotesDisplay", 156, 0x4000, CByteBuilder().DWord(1)},
    };
    for (const auto& c : cases) {
        ExpectNewObjectLayout(c);
    }
}
