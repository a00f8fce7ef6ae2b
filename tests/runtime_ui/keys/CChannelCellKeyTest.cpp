/*
 * Checks a channel cell whose face is split into equal horizontal bands: the name on top and
 * status lines below, as the display mode lays them out. State and activity codes are turned into
 * a text and two colours, stored in a status line, and only that line's band is drawn again if the
 * view can be drawn on. The first tests follow the stored lines and the recorded drawing calls;
 * later ones read pixels of a painted image and drive the cell through its handler. Most cells
 * come from MakeCell, which has already called Setup.
 */
#include "runtime/ui/keys/CChannelCellKey.h"

#include <gtest/gtest.h>

#include "model/functions/CChannelCell.h"
#include "runtime/keys/core/CRtFunction.h"
#include "runtime/keys/radio/CChannelCellHndlr.h"
#include "tests/runtime_ui/keys/DisplayKeyFixture.h"

namespace {

constexpr uint16_t kChannelCellType = 14;

// An 80 by 80 channel cell (face (8, 8, 72, 72)) in a display mode.
std::unique_ptr<CChannelCellKey> MakeCell(int mode, CKeyDocument* document) {
    // The key is 80 pixels square and loses 8 on each side to border and bevel, which gives the 64
    // pixel face that the band heights are worked out from.
    auto stored = MakeDisplayKey(kChannelCellType, 80, 80, "Fire 1");
    stored->m_offLook.m_crTextColour = 0x102030;
    stored->m_offLook.m_crBackColour = 0x405060;
    dynamic_cast<CChannelCell&>(*stored->GetFunction()).m_wDisplayFormat = static_cast<uint16_t>(mode);
    auto key = std::make_unique<CChannelCellKey>(*stored, document);
    key->Setup(0, nullptr);
    return key;
}

const CRect kFace{8, 8, 72, 72};

TEST(CChannelCellKeyTest, DisplayModeSetsTheBandsAndEveryLineStartsInTheUpLooksColours) {
    const struct {
        int mode;
        int bands;
    } cases[] = {{0, 3}, {1, 4}, {2, 4}, {3, 5}, {4, 3}};
    // Modes 1 and 3 have one band more than modes 0 and 2 respectively, because their name takes
    // two bands.
    for (const auto& c : cases) {
        auto key = MakeCell(c.mode, nullptr);
        EXPECT_EQ(key->DisplayMode(), c.mode);
        EXPECT_EQ(key->BandCount(), c.bands) << c.mode;
        for (int n = 0; n < CScreenKey::kStatusLines; ++n) {
            EXPECT_EQ(key->StatusLine(n).textColour, 0x102030u);
            EXPECT_EQ(key->StatusLine(n).backColour, 0x405060u);
        }
    }
}

// Which line an indicator goes to and which band is drawn again on the view.
TEST(CChannelCellKeyTest, IndicatorsGoToTheirLineAndRedrawItsBand) {
    // Selects the setter under test: state codes go through SetStateIndicator and activity codes
    // through SetActivityIndicator, which write to different lines.
    enum Kind { State, Activity };
    const struct {
        int mode;
        Kind kind;
        int code;
        int line;
        int band;
        const char* text;
        COLORREF textColour;
        COLORREF backColour;
    } cases[] = {
        {2, State, 177, 1, 2, "Select", 0x000000, 0x00FF00},
        {2, State, 181, 2, 3, "Ptch 7", 0x000000, 0xFFFF00},
        {2, Activity, 170, 3, 4, "Xmit", 0xFFFFFF, 0x0000FF},
        {0, State, 180, 1, 2, "EIP", 0xFFFFFF, 0x0000FF},
        {0, Activity, 175, 2, 3, "Call", 0x00FFFF, 0x000000},
        {1, State, 172, 1, 3, "XBusy", 0xFFFFFF, 0x0000C0},
        {1, State, 184, 1, 3, "PP", 0xFFFFFF, 0xFF0000},
        {1, Activity, 167, 2, 4, "FAIL", 0x40FF00, 0x0000FF},
        {3, State, 176, 1, 3, "Monitor", 0x000000, 0xFFFF00},
        {3, State, 185, 2, 4, "Rpt D", 0x000000, 0xFF8080},
        {3, Activity, 187, 3, 5, "R2Mute", 0x000000, 0x00FFFF},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " code " << c.code);
        CFakeKeySurface view;
        auto key = MakeCell(c.mode, &view);
        // Set before the indicator because the patch text takes the number at that moment. Only
        // code 181 in the table shows it, as "Ptch 7".
        key->SetPatchNumber(7);
        if (c.kind == State) {
            key->SetStateIndicator(c.code);
        } else {
            key->SetActivityIndicator(c.code);
        }
        const CKeyStatusLine& line = key->StatusLine(c.line);
        EXPECT_EQ(line.text, c.text);
        EXPECT_EQ(line.textColour, c.textColour);
        EXPECT_EQ(line.backColour, c.backColour);

        ASSERT_EQ(view.shown.size(), 1u);
        EXPECT_TRUE(view.palettes[0]);
        const CRect band = BandOf(kFace, c.band, key->BandCount());
        // The face goes back over the whole band, then the band is filled.
        const auto fills = view.canvas.CallsNamed("Rectangle");
        ASSERT_EQ(fills.size(), 2u);
        // The face fill reaches one pixel further right and down than the band, so it has to come
        // first or it would cover the new fill.
        EXPECT_EQ(fills[0].args, Args(CRect{band.left, band.top, band.right + 1, band.bottom + 1}));
        EXPECT_EQ(fills[1].args, Args(band));
        EXPECT_EQ(fills[1].brush, CBrush::Solid(c.backColour));
        const auto texts = view.canvas.CallsNamed("DrawText");
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_EQ(texts[0].text, c.text);
        EXPECT_EQ(texts[0].textColour, c.textColour);
    }
}

TEST(CChannelCellKeyTest, PatchIndicatorShowsTheNumberSetLastAndUnknownCodesChangeNothing) {
    CFakeKeySurface view;
    auto key = MakeCell(0, &view);
    key->SetStateIndicator(181);
    EXPECT_EQ(key->StatusLine(1).text, "Ptch 0");
    key->SetPatchNumber(12);
    // Changing the number leaves the shown text alone; the indicator has to be set again before
    // the new number appears.
    EXPECT_EQ(key->StatusLine(1).text, "Ptch 0");
    key->SetStateIndicator(181);
    EXPECT_EQ(key->StatusLine(1).text, "Ptch 12");

    // Forgets the drawing done so far, so that the empty list below speaks for the unknown codes
    // alone.
    ClearDraws(view);
    for (int code : {0, 166, 189, -1}) {
        key->SetStateIndicator(code);
        key->SetActivityIndicator(code);
    }
    EXPECT_EQ(key->StatusLine(1).text, "Ptch 12");
    EXPECT_EQ(key->StatusLine(2).text, "");
    EXPECT_TRUE(view.shown.empty());

    // A blank indicator empties the line; drawn, it takes the look's colours.
    key->SetStateIndicator(179);
    EXPECT_EQ(key->StatusLine(1).text, "");
    EXPECT_EQ(key->StatusLine(1).backColour, key->UpLook().faceColour);
}

TEST(CChannelCellKeyTest, TallCaptionModesDrawTheNameOverTwoBands) {
    for (int mode : {1, 3}) {
        SCOPED_TRACE(mode);
        auto key = MakeCell(mode, nullptr);
        key->SetStateIndicator(177);
        CRecordingCanvas canvas;
        key->Draw(&canvas);
        const int bands = key->BandCount();
        // The division drops the remainder: 64 / 4 = 16 in mode 1, but 64 / 5 = 12 in mode 3. The
        // name's rectangle therefore ends at y 39 and y 31 respectively.
        const int h = (kFace.bottom - kFace.top) / bands;
        const auto texts = canvas.CallsNamed("DrawText");
        // Empty status lines are filled but draw no text, so only the state line and the name are
        // recorded, even with five bands.
        ASSERT_EQ(texts.size(), 2u);
        // Bands are drawn from the last up: the state line, then the name.
        EXPECT_EQ(texts[0].text, "Select");
        EXPECT_EQ(texts[0].args, Args(BandOf(kFace, 3, bands)));
        EXPECT_EQ(texts[1].text, "Fire 1");
        EXPECT_EQ(texts[1].args, (std::vector<int>{9, 9, 71, 9 + 2 * h - 2}));
        // Band 2 draws nothing of its own.
        for (const auto& fill : canvas.CallsNamed("Rectangle")) {
            EXPECT_NE(fill.args, Args(BandOf(kFace, 2, bands)));
        }

        // A new name drawn alone puts the face back over both bands first.
        CFakeKeySurface view;
        auto shown = MakeCell(mode, &view);
        // The second argument asks for drawing at once; with 0 the name is only stored.
        shown->SetChannelName("Police", 1);
        const auto fills = view.canvas.CallsNamed("Rectangle");
        ASSERT_EQ(fills.size(), 2u);
        EXPECT_EQ(fills[0].args, (std::vector<int>{9, 9, 72, 9 + 2 * h - 1}));
        EXPECT_EQ(fills[1].args, (std::vector<int>{9, 9, 71, 9 + 2 * h - 2}));
    }
}

TEST(CChannelCellKeyTest, ChannelNameAndBlinkingBandOnTheView) {
    CFakeKeySurface view;
    auto key = MakeCell(2, &view);
    key->SetChannelName("A channel name of more than thirty-one characters", 0);
    // The caption is cut to 31 characters, and both looks get the same one, so the name does not
    // change while the key is pressed.
    EXPECT_EQ(key->UpLook().caption, "A channel name of more than thi");
    EXPECT_EQ(key->DownLook().caption, key->UpLook().caption);
    EXPECT_TRUE(view.shown.empty());
    key->SetChannelName("Police", 1);
    ASSERT_EQ(view.shown.size(), 1u);
    ASSERT_EQ(view.canvas.CallsNamed("DrawText").size(), 1u);
    EXPECT_EQ(view.canvas.CallsNamed("DrawText")[0].text, "Police");
    EXPECT_EQ(view.canvas.CallsNamed("DrawText")[0].args, Args(BandOf(kFace, 1, 4)));

    // Face 64 high in 4 bands: h = 16; the bottom band less its edges.
    ClearDraws(view);
    key->InvertIndicatorBand();
    ASSERT_EQ(view.shown.size(), 1u);
    EXPECT_FALSE(view.palettes[0]);
    const auto blits = view.canvas.CallsNamed("PatBlt");
    ASSERT_EQ(blits.size(), 1u);
    // PatBlt takes a corner and a size. The band starts at 8 + 3 * 16 = 56 and one pixel is left
    // for its edge, so y is 57; the 61 by 12 area stays inside the band.
    EXPECT_EQ(blits[0].args, (std::vector<int>{9, 57, 61, 12}));
    // Inverting with a white brush flips every bit, so a second call over the same area brings the
    // first picture back. This gives the blinking without redrawing the band.
    EXPECT_EQ(blits[0].format, static_cast<unsigned>(RasterOp::PatInvert));
    EXPECT_EQ(blits[0].brush, CBrush::Stock(StockBrush::White));
    EXPECT_EQ(view.canvas.DrawingCalls().size(), 1u);

    // Without a view the indicator is kept but nothing is drawn.
    view.hasPicture = false;
    ClearDraws(view);
    key->SetActivityIndicator(170);
    key->InvertIndicatorBand();
    EXPECT_EQ(key->StatusLine(3).text, "Xmit");
    EXPECT_TRUE(view.shown.empty());

    // A key that is not set up draws nothing on its view.
    view.hasPicture = true;
    auto stored = MakeDisplayKey(kChannelCellType, 80, 80);
    CChannelCellKey unready(*stored, &view);
    // Setup was not called on this key, so the call must return before it touches the view,
    // although the view has a picture again.
    unready.InvertIndicatorBand();
    EXPECT_TRUE(view.shown.empty());
}

TEST(CChannelCellKeyTest, IndicatorBandsShowTheirColoursOnScreen) {
    auto key = MakeCell(2, nullptr);
    key->SetStateIndicator(177);
    key->SetActivityIndicator(170);
    // Colours in a COLORREF are stored as blue, green, red from the high byte down, so 0x405060
    // appears in the image as qRgb(0x60, 0x50, 0x40).
    const QImage image = PaintOnImage(80, 80, qRgb(1, 2, 3), [&](CCanvas& c) { key->Draw(&c); });
    // Left of the centred texts: band 2 (y 25..37) green, band 3 (line 2,
    // empty) the face colour, band 4 (y 57..69) red; the face between bands
    // the face colour 0x405060.
    EXPECT_EQ(image.pixel(11, 30), qRgb(0, 255, 0));
    EXPECT_EQ(image.pixel(11, 46), qRgb(0x60, 0x50, 0x40));
    EXPECT_EQ(image.pixel(11, 62), qRgb(255, 0, 0));
    EXPECT_EQ(image.pixel(11, 56), qRgb(0x60, 0x50, 0x40));
}

// The channel cell handler shows its indicators through this view.
TEST(CChannelCellKeyTest, TheCellsHandlerShowsTransmitThenBlankInTheActivityLine) {
    auto key = MakeCell(2, nullptr);
    // Taken before the move, since key is empty once the function owns the view. The pointer stays
    // usable while function lives.
    CChannelCellKey* view = key.get();
    CRtFunction function(std::move(key));
    // The handler exists only after this call, so it has to come before GetHandler.
    function.CreateHandler(0);
    auto* cell = dynamic_cast<CChannelCellHndlr*>(function.GetHandler());
    ASSERT_NE(cell, nullptr);
    const int line = view->ActivityLine();
    cell->OnStatus(163, 4, 1, nullptr);  // busy from this position
    EXPECT_EQ(view->StatusLine(line).text, "Xmit");
    cell->OnStatus(47, 0, 1, nullptr);
    // The last number packs two values: 3 << 8 | 1 is 0x301, and the 3 in the high byte is the
    // patch number shown as "Ptch 3".
    cell->OnStatus(18, 0, 3 << 8 | 1, nullptr);
    EXPECT_EQ(view->StatusLine(1).text, "Select");
    EXPECT_EQ(view->StatusLine(2).text, "Ptch 3");
    cell->OnStatus(163, 0, 0, nullptr);  // free
    EXPECT_EQ(view->StatusLine(line).text, "");
}

}  // namespace
