/*
 * Checks a text display from its stored function to the drawn text. The function decides between
 * one and two lines, and the line count sets the font height and the rectangle of each text. Text
 * changes go through the key, which stores the cut text and repaints on the fake view. That view's
 * canvas and lists accumulate over a test, so the expected counts are running totals.
 */
#include "runtime/ui/keys/CTextDisplayKey.h"

#include <gtest/gtest.h>

#include "model/functions/CCallerIDDisplay.h"
#include "model/functions/CE911AniDisplay.h"
#include "tests/runtime_ui/keys/DisplayKeyFixture.h"

namespace {

constexpr uint16_t kPhoneDialDisplayType = 106;
constexpr uint16_t kCallerIdDisplayType = 121;
constexpr uint16_t kE911AniDisplayType = 133;

// A display key of a type whose two-line setting is `setting` (where the
// function has one). 80 by 56: face (8, 8, 72, 48), 40 high.
std::unique_ptr<CKelvoKey> StoredDisplay(uint16_t type, int setting) {
    auto stored = MakeDisplayKey(type, 80, 56);
    // The casts pick the field by the function's real class; for a type with neither class, such
    // as the phone dial display, the setting is ignored.
    if (auto* callerId = dynamic_cast<CCallerIDDisplay*>(stored->GetFunction())) {
        callerId->m_nDisplayType = setting;
    }
    if (auto* ani = dynamic_cast<CE911AniDisplay*>(stored->GetFunction())) {
        ani->m_b20Digit = setting;
    }
    return stored;
}

TEST(CTextDisplayKeyTest, LineModeAndFontFollowTheFunction) {
    const struct {
        uint16_t type;
        int setting;
        int lineMode;
    } cases[] = {
        {kPhoneDialDisplayType, 1, 1}, {kCallerIdDisplayType, 0, 1}, {kCallerIdDisplayType, 1, 2},
        {kE911AniDisplayType, 1, 2},   {kE911AniDisplayType, 2, 1},
    };
    // Setting 1 gives two lines for both caller ID and ANI, but one line is 0 for the former and 2
    // for the latter, so the two fields can't be read alike.
    for (const auto& c : cases) {
        auto stored = StoredDisplay(c.type, c.setting);
        CTextDisplayKey key(*stored, nullptr);
        EXPECT_EQ(key.Setup(0, nullptr), 1);
        EXPECT_EQ(key.LineMode(), c.lineMode) << c.type << " " << c.setting;
        // The face is 40 high, so one line gets a font height of 40 and two lines get 20 each.
        EXPECT_EQ(key.Font(), (CFontSpec{"Arial", 40 / c.lineMode, 0, FW_NORMAL}));
    }
}

TEST(CTextDisplayKeyTest, TwoLinesAreDrawnInTheirHalvesOnTheRaisedFace) {
    CFakeKeySurface view;
    auto stored = StoredDisplay(kCallerIdDisplayType, 1);
    stored->m_offLook.m_crTextColour = 0x00FF00;
    stored->m_offLook.m_nFlashMode = 1;
    CTextDisplayKey key(*stored, &view);
    key.Setup(0, nullptr);
    key.SetTexts("5551234", "DOE JOHN");
    EXPECT_EQ(key.Line1(), "5551234");
    EXPECT_EQ(key.Line2(), "DOE JOHN");

    // One repaint covers both texts, and Setup itself draws nothing.
    ASSERT_EQ(view.shown.size(), 1u);
    EXPECT_TRUE(view.palettes[0]);
    // Border and face, both bevels, no bands.
    EXPECT_EQ(view.canvas.CallsNamed("Rectangle").size(), 2u);
    EXPECT_EQ(view.canvas.CallsNamed("Polygon").size(), 2u);
    const auto texts = view.canvas.CallsNamed("DrawText");
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0].text, "5551234");
    // The face runs from 8 to 48, so the halves meet at 8 + 40 / 2 = 28.
    EXPECT_EQ(texts[0].args, (std::vector<int>{8, 8, 72, 28}));
    EXPECT_EQ(texts[1].text, "DOE JOHN");
    EXPECT_EQ(texts[1].args, (std::vector<int>{8, 28, 72, 48}));
    EXPECT_EQ(texts[1].format, DT_SINGLELINE | DT_VCENTER);
    EXPECT_EQ(texts[1].font, key.Font());
    EXPECT_EQ(texts[1].textColour, 0x00FF00u);
    EXPECT_EQ(texts[1].bkMode, BkMode::Transparent);
    // A display does not flash, even when its look would.
    EXPECT_FALSE(key.IsFlashing());
}

TEST(CTextDisplayKeyTest, TextsAreCutTo32AndEveryChangeRepaints) {
    CFakeKeySurface view;
    auto stored = StoredDisplay(kPhoneDialDisplayType, 1);
    CTextDisplayKey key(*stored, &view);
    key.Setup(0, nullptr);
    const std::string long40(40, '7');
    key.SetText(long40);
    EXPECT_EQ(key.Line1(), std::string(32, '7'));
    // The line already holds 32 characters, so the '8' is dropped, yet the key still repaints.
    key.AppendChar('8');
    EXPECT_EQ(key.Line1(), std::string(32, '7'));
    key.SetTexts("12", "ignored in one-line mode");
    EXPECT_EQ(key.Line2(), "");
    key.AppendChar('3');
    EXPECT_EQ(key.Line1(), "123");
    // Four repaints so far: SetText, the append at the limit, SetTexts and the append of '3'.
    EXPECT_EQ(view.shown.size(), 4u);
    const auto texts = view.canvas.CallsNamed("DrawText");
    ASSERT_EQ(texts.size(), 4u);
    EXPECT_EQ(texts[3].text, "123");
    EXPECT_EQ(texts[3].args, (std::vector<int>{8, 8, 72, 48}));
    key.Clear();
    EXPECT_EQ(key.Line1(), "");
    EXPECT_EQ(view.shown.size(), 5u);

    // Without a view the text is kept, nothing is drawn.
    view.hasPicture = false;
    key.SetText("4");
    // The fake view returns before it draws or records the area, so the count stays at 5 while the
    // stored text still changes.
    EXPECT_EQ(key.Line1(), "4");
    EXPECT_EQ(view.shown.size(), 5u);
}

}  // namespace
