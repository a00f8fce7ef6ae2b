/*
 * Checks a small database of units, groups, sites and statuses that is loaded from and saved to
 * one binary file. A hand-built file image serves as input for loading and as the expected result
 * of saving, so both directions are held to the same layout. The file starts with a version and a
 * database word, followed by four counted lists of key and object pairs. A load either replaces
 * the contents completely or returns 0 and changes nothing. Name lookups fall back to the number
 * when an id is unknown.
 */
#include "model/sidefiles/CEFJDatabase.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/FileSystem.h"
#include "tests/support/CByteBuilder.h"
#include "tests/support/CTempDir.h"

namespace {

// Builds a complete file image with keys in ascending order, the order in which saving writes
// them. The schema number goes into the class record of the unit entries; passing 0 gives a file
// that must be refused.
CByteBuilder EfjFile(uint16_t unitSchema = 1) {
    CByteBuilder b;
    b.DWord(1).DWord(0x12345678);
    b.Word(2);  // units
    b.Word(77).NewClass("CEFJ_UIDEntry", unitSchema).DWord(1).String("Medic 1").Word(1).Word(1);
    // The second unit names its class by index, 0x8001, because the first unit has already written
    // the class record.
    b.Word(1234).Word(0x8001).DWord(1).String("Engine 4").Word(3).Word(0);
    b.Word(1);  // groups
    // Groups store home before site, whereas units store site before home. The three words here
    // are home 2, site 4 and hang time 25.
    b.Word(7).NewClass("CEFJ_GIDEntry", 1).DWord(1).String("Fire Ops").Word(2).Word(4).Word(25);
    b.Word(1);  // sites
    b.Word(2).NewClass("CEFJ_SiteEntry", 1).DWord(1).String("North Hill").Word(9);
    b.Word(1);  // statuses
    b.Word(5).NewClass("CEFJ_StatusEntry", 1).DWord(1).String("En Route");
    return b;
}

class CEFJDatabaseTest : public ::testing::Test {
protected:
    std::filesystem::path FilePath() const { return dir / "efj.dat"; }
    void Write(const std::vector<uint8_t>& bytes) const {
        ASSERT_TRUE(SaveFileAtomically(FilePath(), bytes));
    }

    CTempDir dir;
};

}  // namespace

TEST_F(CEFJDatabaseTest, EmptyDatabaseShowsIdsAsNumbers) {
    CEFJDatabase db;
    // An unknown unit or group id is shown as plain decimal without padding, while FindUnit
    // returns null for it.
    EXPECT_EQ(db.GetUnitName(1234), "1234");
    EXPECT_EQ(db.GetGroupName(7), "7");
    EXPECT_EQ(db.GetUnitName(65535), "65535");
    EXPECT_EQ(db.FindUnit(1), nullptr);
}

TEST_F(CEFJDatabaseTest, LoadsEveryListWithItsValues) {
    Write(EfjFile().Get());
    CEFJDatabase db;
    ASSERT_EQ(db.LoadFile(FilePath()), 1);
    EXPECT_EQ(db.m_dwDatabaseWord, 0x12345678u);
    EXPECT_EQ(db.GetUnitName(1234), "Engine 4");
    EXPECT_EQ(db.GetUnitName(77), "Medic 1");
    EXPECT_EQ(db.GetGroupName(7), "Fire Ops");
    const CEFJ_UIDEntry* unit = db.FindUnit(1234);
    ASSERT_NE(unit, nullptr);
    EXPECT_EQ(unit->m_wSite, 3);
    EXPECT_EQ(unit->m_wHome, 0);
    const CEFJ_GIDEntry* group = db.FindGroup(7);
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->m_wHome, 2);
    EXPECT_EQ(group->m_wSite, 4);
    EXPECT_EQ(group->m_wHangTime, 25);  // 2.5 seconds
    ASSERT_EQ(db.m_sites.size(), 1u);
    EXPECT_EQ(db.m_sites.at(2)->m_strName, "North Hill");
    EXPECT_EQ(db.m_sites.at(2)->m_wStatusRepeater, 9);
    EXPECT_EQ(db.m_statuses.at(5)->m_strText, "En Route");
}

// Entries are written in key order, so a file in that order is written back
// byte for byte.
TEST_F(CEFJDatabaseTest, SaveWritesTheSameBytes) {
    Write(EfjFile().Get());
    CEFJDatabase db;
    ASSERT_EQ(db.LoadFile(FilePath()), 1);
    const std::filesystem::path copy = dir / "copy.dat";
    ASSERT_EQ(db.SaveFile(copy), 1);
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(ReadWholeFile(copy, bytes));
    EXPECT_EQ(bytes, EfjFile().Get());
}

TEST_F(CEFJDatabaseTest, NewEntryDefaults) {
    CEFJ_UIDEntry unit;
    EXPECT_EQ(unit.m_wSite, 1);
    EXPECT_EQ(unit.m_wHome, 1);
    CEFJ_GIDEntry group;
    EXPECT_EQ(group.m_wHome, 1);
    EXPECT_EQ(group.m_wSite, 1);
    EXPECT_EQ(group.m_wHangTime, 0);
    CEFJ_SiteEntry site;
    EXPECT_EQ(site.m_wStatusRepeater, 1);
    // The schema is written into the class record of a saved entry, so changing it changes the
    // file bytes.
    EXPECT_EQ(CEFJ_StatusEntry::GetThisClass()->m_wSchema, 1);
}

// A damaged file fails and leaves the database as it was.
TEST_F(CEFJDatabaseTest, DamagedFilesChangeNothing) {
    const std::vector<uint8_t> whole = EfjFile().Get();
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
    };
    // The truncated file loses its last three bytes, inside the final status text, after units,
    // groups and sites have been read without error. Keeping the old contents then requires that
    // nothing is handed over until the whole file has been read. In the huge count case, 0xFFFF
    // announces a 32-bit count that the file cannot contain. The header-only file ends before the
    // database word.
    const std::vector<Case> cases = {
        {"truncated", std::vector<uint8_t>(whole.begin(), whole.end() - 3)},
        {"schema 0 entry", EfjFile(0).Get()},
        {"huge count", CByteBuilder().DWord(1).DWord(0).Word(0xFFFF).DWord(0x7FFFFFFF).Get()},
        {"header only", CByteBuilder().DWord(1).Get()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Write(c.bytes);
        CEFJDatabase db;
        // Key 9 is not in the file image. Finding it alone, with no groups added, shows that the
        // failed load neither cleared nor merged anything.
        db.m_units[9] = std::make_unique<CEFJ_UIDEntry>();
        db.m_units[9]->m_strName = "Kept";
        EXPECT_EQ(db.LoadFile(FilePath()), 0);
        EXPECT_EQ(db.GetUnitName(9), "Kept");
        EXPECT_EQ(db.m_units.size(), 1u);
        EXPECT_TRUE(db.m_groups.empty());
    }
    CEFJDatabase missing;
    EXPECT_EQ(missing.LoadFile(dir / "absent.dat"), 0);
}

TEST_F(CEFJDatabaseTest, WrittenFilesHoldExactlyTheirEntries) {
    CEFJDatabase db;
    ASSERT_EQ(db.SaveFile(FilePath()), 1);
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(ReadWholeFile(FilePath(), bytes));
    // Sixteen bytes: version 1 and database word 0 take four each, and the four empty lists take a
    // two-byte count each.
    EXPECT_EQ(bytes, std::vector<uint8_t>({1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    db.m_dwDatabaseWord = 12;
    auto unit = std::make_unique<CEFJ_UIDEntry>();
    unit->m_strName = "CAR5";
    db.m_units[5] = std::move(unit);
    ASSERT_EQ(db.SaveFile(FilePath()), 1);
    ASSERT_TRUE(ReadWholeFile(FilePath(), bytes));
    CByteBuilder expected;
    expected.DWord(1)
        .DWord(12)
        .Word(1)
        .Word(5)
        .NewClass("CEFJ_UIDEntry", 1)
        .DWord(1)
        .String("CAR5")
        .Word(1)
        .Word(1);
    // Groups, sites and statuses are empty but still write their counts.
    expected.Word(0).Word(0).Word(0);
    EXPECT_EQ(bytes, expected.Get());
    // The header, count and key take 12 bytes and the class record 19, of which 13 are the class
    // name. The entry adds 13: version 4, length byte and text 5, two words 4. Three empty counts
    // add 6, which gives 50.
    EXPECT_EQ(bytes.size(), 50u);
    // Read back as the position reads it at start-up.
    CEFJDatabase read;
    ASSERT_EQ(read.LoadFile(FilePath()), 1);
    EXPECT_EQ(read.m_dwDatabaseWord, 12u);
    EXPECT_EQ(read.GetUnitName(5), "CAR5");
    EXPECT_EQ(read.FindUnit(5)->m_wSite, 1);
}

TEST_F(CEFJDatabaseTest, SiteNamesAndMapKeys) {
    CEFJDatabase db;
    auto site = std::make_unique<CEFJ_SiteEntry>();
    site->m_strName = "NORTH";
    // The raw pointer is taken before the move and stays valid, because moving a unique_ptr does
    // not move the object it owns.
    const CEFJ_SiteEntry* held = site.get();
    db.m_sites[3] = std::move(site);
    EXPECT_EQ(db.GetSiteName(3), "NORTH");
    // Unknown sites are padded to four digits, unlike units and groups: 12 gives "0012", and the
    // longer 65535 is left whole.
    EXPECT_EQ(db.GetSiteName(12), "0012");
    EXPECT_EQ(db.GetSiteName(65535), "65535");
    // Searches from an object back to its key. The result is optional, so an object that is not in
    // the map cannot be confused with a real key such as 0.
    EXPECT_EQ(FindMapKey(db.m_sites, held), 3);
    const CEFJ_SiteEntry other;
    EXPECT_EQ(FindMapKey(db.m_sites, &other), std::nullopt);
}
