/*
 * Checks a countdown shown in the down look's caption. Setup saves the stored caption,
 * ShowCountdown rewrites the current one and draws it, and RestoreCaption puts the saved one back.
 * The text rule itself is tested apart through ComposeCountdown, which edits a string in place and
 * reports whether the countdown was appended.
 */
#include "runtime/ui/keys/CTimerKey.h"

#include <gtest/gtest.h>

#include "tests/runtime_ui/keys/DisplayKeyFixture.h"

namespace {

constexpr uint16_t kWindowTimerType = 67;

TEST(CTimerKeyTest, CountdownReplacesWhatFollowsTheFirstLineAndRestoreBringsTheCaptionBack) {
    CFakeKeySurface view;
    auto stored = MakeDisplayKey(kWindowTimerType);
    stored->m_onLook.m_strText = "Timer\r\nOld";
    stored->m_onLook.m_crTextColour = 0x00FFFF;
    CTimerKey key(*stored, &view);
    key.Setup(0, nullptr);
    EXPECT_EQ(key.SavedCaption(), "Timer\r\nOld");

    key.ShowCountdown("\r\n0:30");
    EXPECT_EQ(key.DownLook().caption, "Timer\r\n0:30");
    // The cut at the first '\r' is made on the current caption, "Timer\r\n0:30", so the old time
    // goes and countdowns don't pile up.
    key.ShowCountdown("\r\n0:29");
    EXPECT_EQ(key.DownLook().caption, "Timer\r\n0:29");
    EXPECT_EQ(key.UpLook().caption, "");

    // Drawn over the whole down face (sunk by 4: (12, 12, 75, 35)), in the
    // down look's colours.
    ASSERT_EQ(view.shown.size(), 2u);
    EXPECT_TRUE(view.palettes[1]);
    const auto texts = view.canvas.CallsNamed("DrawText");
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[1].text, "Timer\r\n0:29");
    EXPECT_EQ(texts[1].textColour, 0x00FFFFu);
    const CRect& face = key.DownLook().face;
    // With the face at (12, 12, 75, 35) the text rectangle is (13, 13, 74, 33); the bottom gives
    // up one more than the other sides.
    EXPECT_EQ(texts[1].args,
              (std::vector<int>{face.left + 1, face.top + 1, face.right - 1, face.bottom - 2}));

    key.RestoreCaption();
    EXPECT_EQ(key.DownLook().caption, "Timer\r\nOld");
    // Restoring changes the caption without drawing, so the count stays at 2.
    EXPECT_EQ(view.shown.size(), 2u);
}

TEST(CTimerKeyTest, ComposedCaptionStaysWithin31Characters) {
    // In the third case the countdown takes 10 of 31 characters, so 21 of the caption's 26 before
    // '\r' remain. A countdown of exactly 31 leaves no caption at all. One of 33 or 34 is refused,
    // but the cut at '\r' has already happened, so "Cut\rhere" still becomes "Cut".
    const struct {
        const char* caption;
        const char* text;
        bool appended;
        const char* result;
    } cases[] = {
        {"Timer\r\nOld", "\r\n0:30", true, "Timer\r\n0:30"},
        {"No break", " 5:00", true, "No break 5:00"},
        // The kept caption gives way to the countdown.
        {"A caption of twenty-six ch\rX", "\r\n12:00:00", true, "A caption of twenty-s\r\n12:00:00"},
        {"Short", "\r\n01234567890123456789012345678", true, "\r\n01234567890123456789012345678"},
        {"Short", "\r\n0123456789012345678901234567890", false, "Short"},
        {"Cut\rhere", "0123456789012345678901234567890123", false, "Cut"},
    };
    for (const auto& c : cases) {
        std::string caption = c.caption;
        EXPECT_EQ(CTimerKey::ComposeCountdown(caption, c.text), c.appended) << c.caption;
        EXPECT_EQ(caption, c.result);
        EXPECT_LE(caption.size(), 31u);
    }
}

}  // namespace
