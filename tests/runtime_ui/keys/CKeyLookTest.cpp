/*
 * Checks the two parts a key's picture is built from: the colours derived from its face and the
 * status line drawn in a band. PrepareColors computes highlight and shadow from the face colour
 * and, while a palette is in scope, turns the look's colours into palette entries. The status line
 * is drawn on a recording canvas, whose settings must be the same afterwards.
 */
#include <gtest/gtest.h>

#include "drawing/CRecordingCanvas.h"
#include "drawing/ScreenPalette.h"
#include "runtime/ui/keys/CKeyLook.h"
#include "runtime/ui/keys/CKeyStatusLine.h"

namespace {

TEST(KeyLookTest, BevelColoursFromTheFace) {
    // The highlight scales the face until its largest component is 255, or 192 for bright faces.
    // For 0x204060 that gives 32 * 255 / 96 = 85 (0x55), 64 to 170 (0xAA) and 96 to 255, while
    // white drops to 0xC0C0C0.
    const struct {
        COLORREF face;
        COLORREF highlight;
        COLORREF shadow;
    } cases[] = {
        {0x0000C8, 0x0000C0, 0x000080},  // largest 200: scaled to 192
        {0x000080, 0x0000FF, 0x000000},  // largest 128 rounds up; shadow equal to the face
        {0x000000, 0x808080, 0x000000},  // black
        {0x808080, 0xFFFFFF, 0x000000}, {0x204060, 0x55AAFF, 0x808080},  // every component times 255 / 96
        {0xFFFFFF, 0xC0C0C0, 0x808080}, {0x00FF00, 0x00C000, 0x008000},
    };
    for (const auto& c : cases) {
        CKeyLook look;
        look.faceColour = c.face;
        look.PrepareColors();
        EXPECT_EQ(look.highlight, c.highlight) << std::hex << c.face;
        EXPECT_EQ(look.shadow, c.shadow) << std::hex << c.face;
        EXPECT_EQ(look.faceColour, c.face);
    }
}

TEST(KeyLookTest, OnAPaletteDisplayEveryColourBecomesAPaletteEntry) {
    CScreenPalettes palettes;
    palettes.InitScreenPalette(CDisplayCaps::Palette256());
    // Has to be alive when PrepareColors runs, since the look is not handed the palettes itself.
    CScreenPaletteScope scope(palettes);
    CKeyLook look;
    look.faceColour = 0x0000C8;
    look.textColour = 0xFFFFFF;
    look.PrepareColors();
    const CPalette& day = *palettes.Day();
    for (const COLORREF c :
         {look.textColour, look.faceColour, look.borderColour, look.highlight, look.shadow}) {
        // A high byte of 1 marks a palette index, and the mask leaves out the low byte, where the
        // index itself may differ.
        EXPECT_EQ(c & 0xFFFFFF00u, 0x01000000u) << std::hex << c;
    }
    EXPECT_EQ(day.Resolve(look.textColour), 0xFFFFFFu);
    EXPECT_EQ(day.Resolve(look.shadow), 0x000080u);
    EXPECT_EQ(day.Resolve(look.highlight), 0x0000C0u);
}

TEST(KeyStatusLineTest, FillsTheBandAndCentresTheTextOnOneLine) {
    CKeyStatusLine line;
    line.SetText("Ptch 7 and much more");
    line.textColour = 0x0000FF;
    line.backColour = 0x00FF00;
    CRecordingCanvas canvas;
    // An unusual colour, so that the check after drawing shows it was put back and not merely
    // reset to a default.
    canvas.SetTextColor(0x123456);
    line.Draw(canvas, {1, 14, 79, 25});
    const auto calls = canvas.DrawingCalls();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].ToString(), "Rectangle(1,14,79,25)");
    EXPECT_EQ(calls[0].brush, CBrush::Solid(0x00FF00));
    EXPECT_EQ(calls[0].pen.kind, CPen::Kind::Null);
    // The format 0x25 is DT_CENTER (1), DT_VCENTER (4) and DT_SINGLELINE (0x20) together; the text
    // was cut to 15 characters by SetText.
    EXPECT_EQ(calls[1].ToString(), "DrawText(1,14,79,25,\"Ptch 7 and much\",0x25)");
    EXPECT_EQ(calls[1].textColour, 0x0000FFu);
    EXPECT_EQ(calls[1].bkMode, BkMode::Transparent);
    EXPECT_EQ(canvas.GetTextColor(), 0x123456u);
    EXPECT_EQ(canvas.GetBkMode(), BkMode::Opaque);
    EXPECT_EQ(canvas.GetBrush().stock, StockBrush::White);

    line.text.clear();
    canvas.Clear();
    line.Draw(canvas, {0, 0, 10, 10});
    // An empty line still fills its band, so old text is covered, but makes no DrawText call.
    EXPECT_EQ(canvas.DrawingCalls().size(), 1u);
}

}  // namespace
