/*
 * Checks an indicator with two bands, a fixed "Emergency" caption over the name of the calling
 * unit. Setup replaces the stored caption and puts "None" in the unit line, and SetEmergencyUnit
 * then stores a new name and draws the whole key on its view.
 */
#include "runtime/ui/keys/CIndicatorKey.h"

#include <gtest/gtest.h>

#include "tests/runtime_ui/keys/DisplayKeyFixture.h"

namespace {

constexpr uint16_t kAniEmergencyIndicatorType = 84;

TEST(CIndicatorKeyTest, ShowsEmergencyOverTheUnitThatCalledIt) {
    CFakeKeySurface view;
    auto stored = MakeDisplayKey(kAniEmergencyIndicatorType, 80, 40, "ANI");
    stored->m_offLook.m_crTextColour = 0x00FFFF;
    stored->m_offLook.m_crBackColour = 0x0000FF;
    CIndicatorKey key(*stored, &view);
    EXPECT_EQ(key.Setup(0, nullptr), 1);
    EXPECT_EQ(key.BandCount(), 2);
    EXPECT_EQ(key.UpLook().caption, "Emergency");
    EXPECT_EQ(key.DownLook().caption, "Emergency");
    EXPECT_EQ(key.StatusLine(1).text, "None");
    EXPECT_EQ(key.StatusLine(1).textColour, 0x00FFFFu);
    EXPECT_EQ(key.StatusLine(1).backColour, 0x0000FFu);

    key.SetEmergencyUnit("Unit 4711 of the north district");
    // The status line keeps 15 characters, so the name ends in the middle of "the".
    EXPECT_EQ(key.StatusLine(1).text, "Unit 4711 of th");
    // The whole key is drawn: border, face, caption band and unit band.
    ASSERT_EQ(view.shown.size(), 1u);
    EXPECT_TRUE(view.palettes[0]);
    const auto texts = view.canvas.CallsNamed("DrawText");
    ASSERT_EQ(texts.size(), 2u);
    // Bands are drawn from the bottom up, which is why the unit's text is recorded before the
    // caption.
    EXPECT_EQ(texts[0].text, "Unit 4711 of th");
    EXPECT_EQ(texts[1].text, "Emergency");

    // An inert key is not set up.
    auto inertStored = MakeDisplayKey(kAniEmergencyIndicatorType);
    // With this action Setup returns 0 and leaves the caption empty instead of writing
    // "Emergency".
    inertStored->m_nAction = 7;
    CIndicatorKey inert(*inertStored, nullptr);
    EXPECT_EQ(inert.Setup(0, nullptr), 0);
    EXPECT_EQ(inert.UpLook().caption, "");
}

}  // namespace
