/*
 * Checks the arithmetic between slider positions (0 to 100), channel volume levels (0 to 15) and
 * the lowering of a level by a mute setting in dB. The cases are plain tables of numbers and need
 * no cards or handlers.
 */
#include "runtime/keys/radio/ChannelVolumeLevels.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

TEST(ChannelVolumeLevelsTest, MuteLevelLowersAboutOneStepPerThreeDb) {
    struct Case {
        // Held as int so that a failed case prints a number; a uint8_t would be streamed as a
        // character.
        int volume;
        float muteDb;
        int expected;
    };
    const Case cases[] = {
        {0, 0.0F, 0},    {0, -30.0F, 0},   // a silent channel stays silent
        {1, 0.0F, 1},    {9, 0.0F, 9},     // 0 dB leaves the level as it is
        {10, 0.0F, 10},  {15, 0.0F, 15},   //
        {15, -3.0F, 14}, {15, -6.0F, 13},  // above -18: (2e + 87) / 6
        {9, -6.0F, 7},   {5, -3.0F, 4},    // up to -18: (2e + 93) / 6
        {1, -1.0F, 0},   {3, -12.0F, 0},   // below -42 gives 0
        {15, -60.0F, 0}, {12, -20.0F, 6},  //
        {10, -0.4F, 10}, {10, -3.0F, 9},   // the setting less half a dB, cut toward zero
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MuteLevelFor(static_cast<uint8_t>(c.volume), c.muteDb), c.expected)
            << "volume " << c.volume << " mute " << c.muteDb;
    }
}

TEST(ChannelVolumeLevelsTest, LevelFromPositionMapsTheSliderIntoTheChannelRange) {
    struct Case {
        int position, min, max, expected;
    };
    const Case cases[] = {
        {0, 0, 100, 0},
        {100, 0, 100, 15},
        {50, 0, 100, 8},
        {-20, 0, 100, 0},
        {250, 0, 100, 15},
        {0, 40, 80, 6},
        {100, 40, 80, 12},
        {50, 40, 80, 9},
        {100, 60, 20, 9},  // max below min is taken as
                           // min
        {30, 20, 20, 3},
    };
    for (const Case& c : cases) {
        // The position picks a percentage between min and max, which is then scaled to 15: 50 in
        // 40 to 80 is 60 percent, level 9.
        EXPECT_EQ(LevelFromPosition(c.position, c.min, c.max), c.expected)
            << c.position << " in " << c.min << "-" << c.max;
    }
}

TEST(ChannelVolumeLevelsTest, PositionFromLevelGivesAPositionOfThatLevel) {
    const int ranges[][2] = {{0, 100}, {40, 80}, {10, 30}, {-10, 120}};
    for (const auto& range : ranges) {
        // The function gets the raw range, while the check uses it cut to 0 to 100, so -10 to 120
        // must act like the full range.
        const int low = std::max(range[0], 0);
        const int high = std::min(range[1], 100);
        for (int level = LevelFromPosition(0, low, high); level <= LevelFromPosition(100, low, high);
             ++level) {
            const int position = PositionFromLevel(level, range[0], range[1]);
            EXPECT_GE(position, 0);
            EXPECT_LE(position, 100);
            // Several positions share a level, so the level is compared after the round trip, not
            // the position.
            EXPECT_EQ(LevelFromPosition(position, low, high), level) << "level " << level;
        }
    }
    // An empty or reversed range gives its min.
    EXPECT_EQ(PositionFromLevel(7, 35, 35), 35);
    EXPECT_EQ(PositionFromLevel(7, 50, 20), 50);
    EXPECT_EQ(PositionFromLevel(15, 0, 50), 100);  // out of reach: the top
}

}  // namespace
