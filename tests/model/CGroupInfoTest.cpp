#include "model/screens/CGroupInfo.h"

#include <gtest/gtest.h>

#include <vector>

#include "model/screens/GroupPaths.h"
#include "platform/CRootFolder.h"
#include "platform/FileSystem.h"
#include "tests/support/ArchiveTestUtil.h"
#include "tests/support/CByteBuilder.h"
#include "tests/support/CRootFolderGuard.h"
#include "tests/support/CTempDir.h"

namespace {

std::unique_ptr<CGroupData> Record(const char* userName, int32_t wordA = 0, uint16_t wordB = 0) {
    auto record = std::make_unique<CGroupData>();
    record->m_strUserName = userName;
    record->m_nGroupWordA = wordA;
    record->m_wGroupWordB = wordB;
    return record;
}

// A registry of three groups with DAY current.
void FillThreeGroups(CGroupInfo& registry) {
    registry.m_strCurrentGroup = "DAY";
    registry.SetGroup("DAY", Record("Day shift", -5, 0xBEEF));
    registry.SetGroup("NIGHT", Record("Night shift"));
    registry.SetGroup("TRAINING", Record("Trainer", 7, 1));
}

}  // namespace

// The registry file byte by byte: entries in name order, the first record
// with its class, the later ones by class index.
TEST(GroupInfoTest, FileLayout) {
    CGroupInfo registry;
    registry.m_strCurrentGroup = "B";
    registry.SetGroup("B", Record("b", 1, 2));
    registry.SetGroup("A", Record("a", -1, 0xFFFF));
    CByteBuilder expected;
    expected.DWord(1).String("B").Word(2);
    expected.String("A").NewClass("CGroupData").DWord(1).String("a").DWord(0xFFFFFFFF).Word(0xFFFF);
    expected.String("B").Word(0x8001).DWord(1).String("b").DWord(1).Word(2);
    EXPECT_EQ(StoreBlock(registry), expected.Get());

    CGroupInfo loaded;
    ASSERT_EQ(LoadBlock(loaded, expected.Get()), 0u);
    EXPECT_EQ(loaded.m_strCurrentGroup, "B");
    ASSERT_EQ(loaded.GetCount(), 2u);
    EXPECT_EQ(loaded.FindGroup("A")->m_nGroupWordA, -1);
    EXPECT_EQ(loaded.FindGroup("A")->m_wGroupWordB, 0xFFFF);
    EXPECT_EQ(loaded.FindGroup("B")->m_strUserName, "b");
    EXPECT_EQ(loaded.FindGroup("a"), nullptr);  // names are exact
}

// Making a group current keeps every other group's record in the file, even
// after the program emptied its registry once the current group was open.
TEST(GroupInfoTest, MakingGroupCurrentKeepsOtherGroups) {
    CTempDir dir;
    const auto path = dir / "GROUPS.DAT";
    {
        CGroupInfo registry;
        FillThreeGroups(registry);
        ASSERT_TRUE(registry.Save(path));
    }
    CGroupInfo registry;
    ASSERT_TRUE(registry.Load(path));
    ASSERT_NE(registry.CurrentGroupRecord(), nullptr);
    registry.RemoveAllGroups();  // what the position program does after opening the group

    ASSERT_TRUE(registry.MakeGroupCurrent(path, "NIGHT", "ignored: NIGHT has a record"));
    CGroupInfo reread;
    ASSERT_TRUE(reread.Load(path));
    EXPECT_EQ(reread.m_strCurrentGroup, "NIGHT");
    ASSERT_EQ(reread.GetCount(), 3u);
    EXPECT_EQ(reread.FindGroup("NIGHT")->m_strUserName, "Night shift");
    EXPECT_EQ(reread.FindGroup("DAY")->m_nGroupWordA, -5);
    EXPECT_EQ(reread.FindGroup("DAY")->m_wGroupWordB, 0xBEEF);
    EXPECT_EQ(registry.GetCount(), 3u);

    // A new group gets a record with the defaults and the user name given.
    ASSERT_TRUE(registry.MakeGroupCurrent(path, "EVENING", "Dispatch"));
    ASSERT_TRUE(reread.Load(path));
    EXPECT_EQ(reread.m_strCurrentGroup, "EVENING");
    ASSERT_EQ(reread.GetCount(), 4u);
    EXPECT_EQ(reread.FindGroup("EVENING")->m_strUserName, "Dispatch");
    EXPECT_EQ(reread.FindGroup("EVENING")->m_nGroupWordA, 0);
}

// A registry file that cannot be read is never overwritten, and a group name
// that is not one plain folder name is refused.
TEST(GroupInfoTest, MakeGroupCurrentRefusesDamageAndBadNames) {
    CTempDir dir;
    const auto path = dir / "GROUPS.DAT";
    const std::vector<uint8_t> damaged = {1, 0, 0, 0, 3, 'D', 'A'};
    ASSERT_TRUE(SaveFileAtomically(path, damaged));
    CGroupInfo registry;
    EXPECT_FALSE(registry.MakeGroupCurrent(path, "DAY", "x"));
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(ReadWholeFile(path, bytes));
    EXPECT_EQ(bytes, damaged);

    const auto fresh = dir / "NEW.DAT";
    for (const char* name : {"", "..", "A/B", "A\\B", "C:X"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(registry.MakeGroupCurrent(fresh, name, "x"));
    }
    EXPECT_FALSE(std::filesystem::exists(fresh));

    // Without a file the registry starts from what the object holds.
    FillThreeGroups(registry);
    ASSERT_TRUE(registry.MakeGroupCurrent(fresh, "TRAINING", "x"));
    CGroupInfo reread;
    ASSERT_TRUE(reread.Load(fresh));
    EXPECT_EQ(reread.GetCount(), 3u);
    EXPECT_EQ(reread.m_strCurrentGroup, "TRAINING");
}

// A failed load leaves an empty registry with no current group.
TEST(GroupInfoTest, FailedLoadLeavesFreshRegistry) {
    CTempDir dir;
    CGroupInfo good;
    FillThreeGroups(good);
    ASSERT_TRUE(good.Save(dir / "GOOD.DAT"));
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(ReadWholeFile(dir / "GOOD.DAT", bytes));

    CByteBuilder nullRecord;
    nullRecord.DWord(1).String("DAY").Word(1).String("DAY").Word(0);
    CByteBuilder wrongClass;
    wrongClass.DWord(1).String("DAY").Word(1).String("DAY").NewClass("CDocInfo").DWord(1);
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
    };
    const std::vector<Case> cases = {
        {"truncated", std::vector<uint8_t>(bytes.begin(), bytes.end() - 1)},
        {"null record", nullRecord.Get()},
        {"record of another class", wrongClass.Get()},
        {"count beyond the data", CByteBuilder().DWord(1).String("").Word(0xFFFF).DWord(1000000).Get()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(SaveFileAtomically(dir / "BAD.DAT", c.bytes));
        CGroupInfo registry;
        FillThreeGroups(registry);
        EXPECT_FALSE(registry.Load(dir / "BAD.DAT"));
        EXPECT_EQ(registry.GetCount(), 0u);
        EXPECT_EQ(registry.m_strCurrentGroup, "");
    }
    CGroupInfo registry;
    FillThreeGroups(registry);
    EXPECT_FALSE(registry.Load(dir / "MISSING.DAT"));
    EXPECT_EQ(registry.GetCount(), 0u);
}

// Which registries open a group: the current name must be set, be a plain
// folder name and have a record.
TEST(GroupInfoTest, CurrentGroupRecord) {
    CGroupInfo registry;
    FillThreeGroups(registry);
    EXPECT_EQ(registry.CurrentGroupRecord()->m_strUserName, "Day shift");
    registry.m_strCurrentGroup = "";
    EXPECT_EQ(registry.CurrentGroupRecord(), nullptr);
    registry.m_strCurrentGroup = "EVENING";
    EXPECT_EQ(registry.CurrentGroupRecord(), nullptr);
    registry.SetGroup("..", Record("up"));
    registry.m_strCurrentGroup = "..";
    EXPECT_EQ(registry.CurrentGroupRecord(), nullptr);
}

TEST(GroupInfoTest, CopyAndRemove) {
    CGroupInfo registry;
    FillThreeGroups(registry);
    CGroupInfo copy;
    copy.SetGroup("OLD", Record("old"));
    copy.CopyFrom(registry);
    copy.CopyFrom(copy);
    EXPECT_EQ(copy.m_strCurrentGroup, "DAY");
    ASSERT_EQ(copy.GetCount(), 3u);
    EXPECT_NE(copy.FindGroup("DAY"), registry.FindGroup("DAY"));
    EXPECT_EQ(copy.FindGroup("DAY")->m_wGroupWordB, 0xBEEF);
    copy.RemoveGroup("NIGHT");
    copy.RemoveGroup("NONE");
    EXPECT_EQ(copy.GetCount(), 2u);
    EXPECT_EQ(registry.GetCount(), 3u);

    CGroupData data(registry.FindGroup("DAY"));
    EXPECT_EQ(data.m_strUserName, "Day shift");
    data.Reset();
    EXPECT_EQ(data.m_strUserName, "");
    EXPECT_EQ(data.m_nGroupWordA, 0);
    EXPECT_EQ(data.m_wGroupWordB, 0);
}

// Names from files become paths only as one plain component under the
// groups folder.
TEST(GroupPathsTest, OnlyPlainNamesBecomePaths) {
    CTempDir dir;
    CRootFolderGuard root(dir.Path());
    std::filesystem::create_directories(dir / "groups" / "Day");
    EXPECT_EQ(GroupFolderPath("DAY"), dir / "groups" / "Day");
    EXPECT_EQ(ScreenFilePath("DAY", "MAIN"), dir / "groups" / "Day" / "MAIN.scn");
    EXPECT_EQ(GroupRegistryPath()->filename(), "GROUPS.DAT");
    for (const char* bad : {"", ".", "..", "a/b", "a\\b", "c:x", "a\nb"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(GroupFolderPath(bad).has_value());
        EXPECT_FALSE(ScreenFilePath("DAY", bad).has_value());
        EXPECT_FALSE(ScreenFilePath(bad, "MAIN").has_value());
        EXPECT_FALSE(GroupFilePath("DAY", bad).has_value());
    }
}
