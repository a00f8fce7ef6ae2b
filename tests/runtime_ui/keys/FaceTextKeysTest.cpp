// The key views that show one text over the whole face: the recorder
// display and the message box receive key.
#include <gtest/gtest.h>

#include "drawing/KeyFont.h"
#include "model/CMessageBoxID2TextMap.h"
#include "runtime/ui/keys/CMessageTextKey.h"
#include "runtime/ui/keys/CRecorderKey.h"
#include "tests/runtime_ui/keys/DisplayKeyFixture.h"

namespace {

constexpr uint16_t kRecorderType = 45;
constexpr uint16_t kMessageBoxReceiveType = 71;

TEST(CRecorderKeyTest, ShowsItsTextOverTheWholeFaceInTheFixedFont) {
    CFakeKeySurface view;
    auto stored = MakeDisplayKey(kRecorderType, 80, 40, "Recorder");
    stored->m_offLook.m_crTextColour = 0x0000FF;
    stored->m_onLook.m_crBackColour = 0x00FF00;
    // Three lines make three bands, but the bands don't divide the face: the same fill and text
    // are repeated over the whole of it.
    stored->m_nLines = 3;
    CRecorderKey key(*stored, &view);
    key.Setup(0, nullptr);
    EXPECT_EQ(key.GetText(), "Recorder");

    // Drawing on a separate canvas keeps the view's records empty, so the later counts come from
    // SetText alone.
    CRecordingCanvas canvas;
    key.Draw(&canvas);
    // Every band fills the whole face and draws the text.
    const auto fills = canvas.CallsNamed("Rectangle");
    ASSERT_EQ(fills.size(), 5u);  // border, face, then three bands
    EXPECT_EQ(fills[2].args, (std::vector<int>{8, 8, 72, 32}));
    const auto texts = canvas.CallsNamed("DrawText");
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(texts[0].text, "Recorder");
    EXPECT_EQ(texts[0].format, DT_WORDBREAK);
    EXPECT_EQ(texts[0].args, (std::vector<int>{8, 8, 72, 32}));
    EXPECT_EQ(texts[0].font, OemFixedFont());
    EXPECT_EQ(texts[0].textColour, 0x0000FFu);
    EXPECT_EQ(texts[0].bkMode, BkMode::Transparent);

    // Texts are cut to the given length and to 40; a redraw uses the up
    // look even while the key is down.
    key.SetState(1, nullptr, 0);
    // The second argument is the length to keep, here 7 for "Playing". With 0 as the third
    // argument the text is stored without a redraw.
    key.SetText("Playing back call 12", 7, 0);
    EXPECT_EQ(key.GetText(), "Playing");
    EXPECT_TRUE(view.shown.empty());
    // The length of 100 exceeds both the text and the limit, so the limit of 40 decides and
    // "-extra" is lost.
    key.SetText("0123456789012345678901234567890123456789-extra", 100, 1);
    EXPECT_EQ(key.GetText(), "0123456789012345678901234567890123456789");
    // A negative length counts as zero and empties the text.
    key.SetText("abc", -4, 0);
    EXPECT_EQ(key.GetText(), "");
    key.SetText("short", 40, 1);
    EXPECT_EQ(key.GetText(), "short");
    // Two of the four SetText calls passed 1 as the third argument, and those are the two redraws.
    ASSERT_EQ(view.shown.size(), 2u);
    const auto redrawn = view.canvas.CallsNamed("Rectangle");
    // A redraw from SetText fills the face once, not once per band as Draw does, so two redraws
    // give two rectangles.
    ASSERT_EQ(redrawn.size(), 2u);
    // The up and down faces lie at different places, as the down one is sunk, so this rectangle
    // tells which look was used.
    EXPECT_EQ(redrawn[1].args, Args(key.UpLook().face));
    EXPECT_EQ(redrawn[1].brush, CBrush::Solid(key.UpLook().faceColour));
}

TEST(CMessageTextKeyTest, ShowsTheTextOfItsMessageBoxWhenThereIsOne) {
    CMessageBoxID2TextMap texts;
    texts.SetText(3, "Call the supervisor");
    // An empty text is stored on purpose: box 4 must behave like box 9, which has no entry.
    texts.SetText(4, "");
    auto stored = MakeDisplayKey(kMessageBoxReceiveType, 80, 40, "Messages");
    stored->m_offLook.m_crTextColour = 0xFFFFFF;
    // The key has no view, so setting the box key can't draw; what the test sees comes from its
    // own DrawCaption calls.
    CMessageTextKey key(*stored, nullptr, texts);
    key.Setup(0, nullptr);
    EXPECT_EQ(key.GetMessageBoxKey(), "");

    const struct {
        const char* boxKey;
        const char* shown;
    } cases[] = {{"", nullptr}, {"3", "Call the supervisor"}, {"4", nullptr}, {"9", nullptr}};
    // The box key is a string while the map is filled by number, so "3" must find the text stored
    // under 3. An empty key, an empty text and an unknown box all give a filled face without text,
    // and the key's own caption "Messages" does not stand in.
    for (const auto& c : cases) {
        key.SetMessageBoxKey(c.boxKey);
        // A fresh canvas for each case starts the call counts at zero.
        CRecordingCanvas canvas;
        const CBrush brushBefore = canvas.GetBrush();
        key.DrawCaption(1, &key.UpLook(), &canvas);
        const auto fills = canvas.CallsNamed("Rectangle");
        ASSERT_EQ(fills.size(), 1u) << c.boxKey;
        EXPECT_EQ(fills[0].args, Args(key.UpLook().face));
        const auto drawn = canvas.CallsNamed("DrawText");
        if (c.shown == nullptr) {
            EXPECT_TRUE(drawn.empty()) << c.boxKey;
        } else {
            ASSERT_EQ(drawn.size(), 1u);
            EXPECT_EQ(drawn[0].text, c.shown);
            EXPECT_EQ(drawn[0].format, DT_WORDBREAK);
            // The text is set in by 1 from the filled face, unlike the recorder display, whose
            // text rectangle is the face itself.
            EXPECT_EQ(drawn[0].args, Args(key.UpLook().face.Deflated(1)));
            EXPECT_EQ(drawn[0].textColour, 0xFFFFFFu);
        }
        // DrawCaption must hand the canvas back as it got it, with the earlier brush and an opaque
        // background, or later drawing on the same canvas would inherit its settings.
        EXPECT_EQ(canvas.GetBrush(), brushBefore);
        EXPECT_EQ(canvas.GetBkMode(), BkMode::Opaque);
    }
}

}  // namespace
