/*
 * Checks how an assignment record's value becomes a channel value and which key updates follow
 * when one position's assignments are shown. The recorder is created before the map is used,
 * because the map and its static caption lookup reach it without being handed it.
 */
#include "runtime/core/AssignmentMap.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/RecordingKeyServices.h"

TEST(AssignmentMapTest, RecordValueBecomesTheChannelValue) {
    struct Case {
        uint16_t valueB;
        uint16_t channel;
    };
    // The top four bits move down to bits 8 to 11, the low byte stays and the old bits 8 to 11 are
    // dropped: 0xA3C5 gives 0x0A00 + 0xC5 = 0x0AC5.
    for (const Case& c : {Case{0x0023, 0x0023}, Case{0x1023, 0x0123}, Case{0xA3C5, 0x0AC5},
                          Case{0x0F00, 0x0000}, Case{0xFFFF, 0x0FFF}}) {
        EXPECT_EQ(CAssignmentMap::ChannelOfRecordValue(c.valueB), c.channel) << std::hex << c.valueB;
    }
}

TEST(AssignmentMapTest, ShowClearsThePlaceHoldersThenShowsEachAssignment) {
    CRecordingKeyServices keys;
    keys.SetCaption(0x0123, "Fire Main");
    CAssignmentMap map;
    map.SetAt(5, 3, CAssignmentMap::ChannelItem(0x0456));  // no Assignable Channel key: no caption
    map.SetAt(5, 1, CAssignmentMap::ChannelItem(0x0123));
    map.SetAt(6, 2, CAssignmentMap::ChannelItem(0x0123));

    map.ShowAssignments(5);
    // Index 1 is shown before 3 although it was set later.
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
