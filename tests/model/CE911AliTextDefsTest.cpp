/*
 * Checks the layout that cuts named fields out of a received text by a start counted from 1 and a
 * length. TwoFieldFile gives the stored bytes that most load and save tests share, both as a block
 * in memory and as a file on disk. The remaining tests cover clamping of fields to the text,
 * damaged files, the table of field names by number, and the search for overlapping fields.
 */
#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "model/sidefiles/AliFieldNames.h"
#include "model/sidefiles/CE911AliTextDefs.h"
#include "platform/FileSystem.h"
#include "tests/support/ArchiveTestUtil.h"
#include "tests/support/CByteBuilder.h"
#include "tests/support/CTempDir.h"

namespace {

// The version, a total length of 300 and a count of two, then for each field its name as the key
// and the field object, which stores the name again before start, length and number.
CByteBuilder TwoFieldFile() {
    CByteBuilder b;
    b.DWord(1).DWord(300).Word(2);
    b.String("Calling Number")
        .NewClass("CE911AliField")
        .DWord(1)
        .String("Calling Number")
        .DWord(5)
        .DWord(10)
        .DWord(1);
    // The tag 0x8001 refers back to the class record written with the first field, so the class
    // name is not stored twice.
    b.String("ESN").Word(0x8001).DWord(1).String("ESN").DWord(20).DWord(3).DWord(-1);
    return b;
}

}  // namespace

TEST(CE911AliTextDefsTest, NewDefinitionsRoundTripEmpty) {
    CE911AliTextDefs defs;
    EXPECT_EQ(defs.m_nTotalLength, 511);
    const std::vector<uint8_t> bytes = StoreBlock(defs);
    EXPECT_EQ(bytes, CByteBuilder().DWord(1).DWord(511).Word(0).Get());
    CE911AliTextDefs loaded;
    EXPECT_EQ(LoadBlock(loaded, bytes), 0u);
    EXPECT_TRUE(loaded.m_fields.empty());
}

TEST(CE911AliTextDefsTest, LoadsFieldsAndFindsByNumber) {
    CE911AliTextDefs defs;
    EXPECT_EQ(LoadBlock(defs, TwoFieldFile().Get()), 0u);
    EXPECT_EQ(defs.m_nTotalLength, 300);
    ASSERT_EQ(defs.m_fields.size(), 2u);
    const CE911AliField* calling = defs.FindField(1);
    ASSERT_NE(calling, nullptr);
    EXPECT_EQ(calling->m_strFieldName, "Calling Number");
    EXPECT_EQ(calling->m_nStart, 5);
    EXPECT_EQ(calling->m_nLength, 10);
    ASSERT_NE(defs.FindField(-1), nullptr);  // a field whose number was never set
    EXPECT_EQ(defs.FindField(-1)->m_strFieldName, "ESN");
    EXPECT_EQ(defs.FindField(15), nullptr);
    // Storing gives the same bytes again, so the order of the fields and the class back reference
    // survive a load.
    EXPECT_EQ(StoreBlock(defs), TwoFieldFile().Get());
}

TEST(CE911AliTextDefsTest, NewFieldDefaults) {
    CE911AliField field;
    EXPECT_EQ(field.m_nStart, 1);
    EXPECT_EQ(field.m_nLength, 1);
    EXPECT_EQ(field.m_nFieldNumber, -1);
}

// Start and length are clamped to the text actually received.
TEST(CE911AliTextDefsTest, CutFieldClampsToText) {
    struct Case {
        int32_t start;
        int32_t length;
        const char* expected;
    };
    // Start 8 with length 5 leaves only characters 8 to 10, "HIJ". A start below 1 is raised to 1
    // and the length is kept, so -5 with length 3 gives "ABC", not an empty text. The INT_MAX and
    // INT_MIN rows need a calculation that does not overflow when start and length are combined.
    const std::vector<Case> cases = {
        {1, 3, "ABC"},
        {8, 5, "HIJ"},
        {10, 1, "J"},
        {11, 2, ""},
        {0, 2, "AB"},
        {-5, 3, "ABC"},
        {3, 0, ""},
        {3, -1, ""},
        {3, INT_MAX, "CDEFGHIJ"},
        {INT_MAX, INT_MAX, ""},
        {INT_MIN, 2, "AB"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.start << "," << c.length);
        CE911AliField field;
        field.m_nStart = c.start;
        field.m_nLength = c.length;
        EXPECT_EQ(field.CutFrom("ABCDEFGHIJ"), c.expected);
    }
    CE911AliTextDefs defs;
    EXPECT_EQ(LoadBlock(defs, TwoFieldFile().Get()), 0u);
    // Field 1 covers characters 5 to 14, but the text has 13, so nine are returned. A number
    // without a field gives an empty text.
    EXPECT_EQ(defs.CutField("1234567890123", 1), "567890123");
    EXPECT_EQ(defs.CutField("1234567890123", 7), "");
}

TEST(CE911AliTextDefsTest, FileLoadAndDamage) {
    CTempDir dir;
    const std::filesystem::path path = dir / "AliDefs.dat";
    ASSERT_TRUE(SaveFileAtomically(path, TwoFieldFile().Get()));
    CE911AliTextDefs defs;
    EXPECT_EQ(defs.LoadFile(path), 1);
    EXPECT_EQ(defs.m_fields.size(), 2u);

    const std::vector<uint8_t> whole = TwoFieldFile().Get();
    // Cutting two bytes breaks the field number at the end of the second field. The load then
    // reports 0 but keeps the first field, which was complete.
    ASSERT_TRUE(SaveFileAtomically(path, std::vector<uint8_t>(whole.begin(), whole.end() - 2)));
    CE911AliTextDefs damaged;
    EXPECT_EQ(damaged.LoadFile(path), 0);
    EXPECT_EQ(damaged.m_fields.size(), 1u);
    // The tag 0x8005 points to a class that no earlier record introduced, so the load fails and no
    // field is added for "X".
    ASSERT_TRUE(
        SaveFileAtomically(path, CByteBuilder().DWord(1).DWord(511).Word(1).String("X").Word(0x8005).Get()));
    CE911AliTextDefs badIndex;
    EXPECT_EQ(badIndex.LoadFile(path), 0);
    EXPECT_TRUE(badIndex.m_fields.empty());

    CE911AliTextDefs saved;
    EXPECT_EQ(LoadBlock(saved, TwoFieldFile().Get()), 0u);
    // The path still holds the damaged file, so the save has to replace it before the reload can
    // succeed.
    EXPECT_EQ(saved.SaveFile(path), 1);
    CE911AliTextDefs reloaded;
    EXPECT_EQ(reloaded.LoadFile(path), 1);
    EXPECT_EQ(StoreBlock(reloaded), TwoFieldFile().Get());
}

TEST(CE911AliTextDefsTest, FieldNames) {
    const auto names = AliFieldNames();
    // The field number is the index into this table, so inserting or reordering names would change
    // the meaning of stored numbers.
    ASSERT_EQ(names.size(), 30u);
    EXPECT_STREQ(names[0], "NPA");
    EXPECT_STREQ(names[11], "Customer Name");
    EXPECT_STREQ(names[24], "Zip +4");
    EXPECT_STREQ(names[29], "Sector ID");
}

TEST(CE911AliTextDefsTest, FieldNameOfANumberOutsideTheTableIsEmpty) {
    EXPECT_EQ(GetAliFieldName(0), "NPA");
    EXPECT_EQ(GetAliFieldName(29), "Sector ID");
    EXPECT_EQ(GetAliFieldName(30), "");
    EXPECT_EQ(GetAliFieldName(-1), "");
    EXPECT_EQ(GetAliFieldName(INT_MIN), "");
}

TEST(CE911AliTextDefsTest, OverlapsOnlyFieldsOfAnotherName) {
    CE911AliTextDefs empty;
    EXPECT_FALSE(empty.Overlaps("B", 1, 511));
    CE911AliTextDefs layout;
    auto field = std::make_unique<CE911AliField>();
    field->m_strFieldName = "A";
    field->m_nStart = 5;
    field->m_nLength = 6;  // 5 to 10
    // The layout takes ownership, and field is null from here on.
    layout.SetField(std::move(field));
    // Both ends are inclusive. With A at 5 to 10, a B at 10 to 10 still overlaps, while one from
    // 11 or one ending at 4 does not. A at 8 to 15 meets only its own earlier place, which does
    // not count.
    const struct {
        const char* name;
        int32_t first;
        int32_t last;
        bool overlaps;
    } cases[] = {
        {"B", 8, 15, true},   {"B", 1, 5, true},  {"B", 10, 10, true}, {"B", 1, 20, true},
        {"B", 11, 15, false}, {"B", 1, 4, false}, {"A", 8, 15, false},
    };
    for (const auto& c : cases) {
        // Overlaps takes a start and a length, so 8 to 15 is passed as 8 and 8.
        EXPECT_EQ(layout.Overlaps(c.name, c.first, c.last - c.first + 1), c.overlaps)
            << c.name << " " << c.first << "-" << c.last;
    }
}
