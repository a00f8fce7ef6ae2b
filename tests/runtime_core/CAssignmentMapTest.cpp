/*
 * Covers the assignment map together with the runtime cards it is rebuilt from. The first two
 * tests check the value conversion and the key updates for a map filled by hand. The last one lets
 * Rebuild collect the assigned records of two consoles and then show those of the selected
 * position.
 */
#include "runtime/core/cards/CAssignmentMap.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/cards/CPicInfo.h"
#include "runtime/core/app/CPositionRuntime.h"
#include "runtime/core/cards/CRtPicInfo.h"
#include "tests/runtime_core/CProgramTableTest.h"
#include "tests/support/CRecordingKeyHost.h"

TEST(AssignmentMapTest, RecordValueBecomesTheChannelValue) {
    struct Case {
        uint16_t valueB;
        uint16_t channel;
    };
    // Bits 8 to 11 of the record are lost, which is why 0x0F00 becomes 0; the top four bits take
    // their place, so 0x1023 becomes 0x0123.
    for (const Case& c : {Case{0x0023, 0x0023}, Case{0x1023, 0x0123}, Case{0xA3C5, 0x0AC5},
                          Case{0x0F00, 0x0000}, Case{0xFFFF, 0x0FFF}}) {
        EXPECT_EQ(CAssignmentMap::ChannelOfRecordValue(c.valueB), c.channel) << std::hex << c.valueB;
    }
}

TEST(AssignmentMapTest, ShowClearsThePlaceHoldersThenShowsEachAssignment) {
    CRecordingKeyHost keys;
    keys.SetCaption(0x0123, "Fire Main");
    CAssignmentMap map;
    map.SetAt(5, 3, ChannelKeyItem(0x0456));  // no Assignable Channel key: no caption
    map.SetAt(5, 1, ChannelKeyItem(0x0123));
    map.SetAt(6, 2, ChannelKeyItem(0x0123));

    map.ShowAssignments(5);
    EXPECT_EQ(keys.Calls(), (std::vector<std::string>{"H3:0,0", "H3:1,1+src", "H3:3,1"}));
    keys.Clear();
    map.ShowAssignments(7);  // no assignments: the place holders are only cleared
    EXPECT_EQ(keys.Calls(), (std::vector<std::string>{"H3:0,0"}));
    keys.Clear();
    map.ShowAssignments(CAssignmentMap::kNoPosition);
    EXPECT_TRUE(keys.Calls().empty());

    EXPECT_EQ(CAssignmentMap::GetChannelCaption(0x0123), "Fire Main");
    EXPECT_EQ(CAssignmentMap::GetChannelCaption(0x0456), std::nullopt);
}

using AssignmentRebuildTest = CProgramTableTest;

TEST_F(AssignmentRebuildTest, RebuildTakesTheAssignedRecordsOfEveryPosition) {
    AddCard<CPicInfo>("Console 2", 1, 2);
    AddCard<CPicInfo>("Console 3", 1, 3);
    Build();
    CRtPicInfo* first = Card<CRtPicInfo>(0x12);
    CRtPicInfo* second = Card<CRtPicInfo>(0x13);
    ASSERT_TRUE(first && second);
    // Record indexes start at 0 but map indexes at 1: record 0 is looked up as 1 below, and record
    // 63 as 64.
    first->SetAssignment(1, 0, 0x7777, 0xA3C5);
    first->SetAssignment(0, 5, 0x7777, 0x0044);  // not assigned
    second->SetAssignment(1, 63, 0, 0x0023);
    CAssignmentMap& map = ThePositionRuntime().AssignmentMap();
    // No card stands at 0x50, so this entry can only go if Rebuild empties the map first.
    map.SetAt(0x50, 1, ChannelKeyItem(9));  // stale

    CRecordingKeyHost keys;
    keys.SetCaption(0x0AC5, "Police");
    keys.SetSelectedPosition(0x12);
    map.Rebuild();
    EXPECT_EQ(map.GetInner(0x50), nullptr);
    ASSERT_NE(map.GetInner(0x12), nullptr);
    // The record at index 5 is marked as not assigned and must leave no entry.
    EXPECT_EQ(map.GetInner(0x12)->size(), 1u);
    EXPECT_EQ(ChannelKeyOf(map.Lookup(0x12, 1)), 0x0AC5);
    EXPECT_EQ(ChannelKeyOf(map.Lookup(0x13, 64)), 0x0023);
    // One update comes before the selected position is shown. Position 0x13 is in the map but
    // causes no calls, as it is not selected.
    EXPECT_EQ(keys.Calls(), (std::vector<std::string>{"H6:0,0", "H3:0,0", "H3:1,1+src"}));

    keys.Clear();
    keys.SetSelectedPosition(CAssignmentMap::kNoPosition);
    map.Rebuild();
    // With no position selected the map is still rebuilt, but just the first update is sent.
    EXPECT_EQ(keys.Calls(), (std::vector<std::string>{"H6:0,0"}));
}
