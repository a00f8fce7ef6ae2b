/*
 * Checks what a screen key draws, by comparing recorded canvas calls and, in one test, painted
 * pixels. Setup works out the looks, meaning face, bevels and colours, and drawing before it or
 * after it has failed gives no calls. A key is painted from the outside in: border, frame line,
 * bevels, face, then the text. Expected numbers are mostly for a key of 80 by 40 with a border and
 * a bevel of 4 each.
 */
#include <gtest/gtest.h>

#include "drawing/CRecordingCanvas.h"
#include "runtime/ui/keys/CScreenKey.h"
#include "tests/runtime_ui/keys/KeyTestUtil.h"

namespace {

// Flattens the corners to x, y, x, y and so on, the form in which the canvas records a polygon's
// arguments.
std::vector<int> Points(const std::array<CPoint, 6>& points) {
    std::vector<int> out;
    for (const CPoint& p : points) {
        out.push_back(p.x);
        out.push_back(p.y);
    }
    return out;
}

std::vector<int> DrawArgs(const CRect& r) {
    return {r.left, r.top, r.right, r.bottom};
}

TEST(ScreenKeyDrawTest, UpLookBevelsAroundTheFace) {
    auto stored = MakeStoredKey(CScreenKey::KindLatching);
    CScreenKey key(*stored, nullptr);
    ASSERT_EQ(key.Setup(0, nullptr), 1);

    // Border and bevel take 8 from each side of 80 by 40.
    EXPECT_EQ(key.UpLook().face, (CRect{8, 8, 72, 32}));
    // Polygon corners lie on the last pixel inside, while a rectangle's right and bottom lie one
    // past it. So the outer corner is 80 - 4 - 1 = 75 and the inner one 72 - 1 = 71. The light
    // band covers left and top, the dark one bottom and right, and they share the slanted corners.
    EXPECT_EQ(Points(key.UpLook().light), (std::vector<int>{4, 35, 4, 4, 75, 4, 71, 8, 8, 8, 8, 31}));
    EXPECT_EQ(Points(key.UpLook().dark), (std::vector<int>{4, 35, 75, 35, 75, 4, 71, 8, 71, 31, 8, 31}));

    CRecordingCanvas canvas;
    key.Draw(&canvas);
    // Border, frame line, light and dark bevel, face, then the caption band.
    const auto calls = canvas.DrawingCalls();
    // Asserted, because the checks below index into the list.
    ASSERT_GE(calls.size(), 10u);
    EXPECT_EQ(calls[0].ToString(), "Rectangle(0,0,80,40)");
    EXPECT_EQ(calls[1].ToString(), "MoveTo(4,35)");
    EXPECT_EQ(calls[2].ToString(), "LineTo(75,35)");
    EXPECT_EQ(calls[3].ToString(), "LineTo(75,3)");
    EXPECT_EQ(calls[4].ToString(), "LineTo(3,3)");
    EXPECT_EQ(calls[5].ToString(), "LineTo(3,36)");
    EXPECT_EQ(calls[6].op, "Polygon");
    EXPECT_EQ(calls[6].args, Points(key.UpLook().light));
    EXPECT_EQ(calls[7].brush.stock, StockBrush::Black);
    EXPECT_EQ(calls[7].args, Points(key.UpLook().dark));
    EXPECT_EQ(calls[8].ToString(), "Rectangle(8,8,72,32)");
    EXPECT_EQ(calls[8].pen.kind, CPen::Kind::Null);
    // The frame line is 0xC0C0C0 on a grey border, with the top and left in black.
    EXPECT_EQ(calls[2].pen, CPen::Solid(0, 0xC0C0C0));
    EXPECT_EQ(calls[4].pen.stock, StockPen::Black);
}

// The bevel is 6 wide, yet the face sinks by 4. Moved by 4, the face (10, 10, 70, 30) becomes (14,
// 14, 74, 34), and the lost pixel makes it (14, 14, 73, 33).
TEST(ScreenKeyDrawTest, DownLookSinksByAtMostFourAndLosesAPixel) {
    auto stored = MakeStoredKey(CScreenKey::KindMomentary);
    stored->m_onLook.m_nBevelWidth = 6;
    CScreenKey key(*stored, nullptr);
    key.Setup(0, nullptr);
    // Unsunk face (10, 10, 70, 30); sunk by 4 with right and bottom one less.
    EXPECT_EQ(key.DownLook().face, (CRect{14, 14, 73, 33}));
    // The band the face has moved away from: an angle 4 wide along the left and top, with square
    // ends where the bevels have slanted ones.
    EXPECT_EQ(Points(key.OuterShadow()), (std::vector<int>{4, 35, 4, 4, 75, 4, 75, 8, 8, 8, 8, 35}));

    CRecordingCanvas canvas;
    // The canvas is passed in because this key has no view to draw on.
    key.SetState(1, &canvas, 1);
    const auto polygons = canvas.CallsNamed("Polygon");
    ASSERT_EQ(polygons.size(), 4u);
    EXPECT_EQ(polygons[0].brush.stock, StockBrush::Black);  // outer shadow band
    EXPECT_EQ(polygons[3].brush.stock, StockBrush::Black);  // dark bevel
    const auto rects = canvas.CallsNamed("Rectangle");
    ASSERT_GE(rects.size(), 2u);
    // Rectangle 0 is the border, so the face is number 1.
    EXPECT_EQ(rects[1].args, DrawArgs(key.DownLook().face));
}

TEST(ScreenKeyDrawTest, NoBevelDrawsNoPolygonsAndThinBorderNoFrameLine) {
    auto stored = MakeStoredKey(CScreenKey::KindLatching);
    stored->m_offLook.m_nBevelWidth = 0;
    // A border of 1 leaves no room for the frame line, so no LineTo is expected. The border
    // rectangle itself is still drawn over the whole key.
    stored->m_offLook.m_nBorderWidth = 1;
    CScreenKey key(*stored, nullptr);
    key.Setup(0, nullptr);
    CRecordingCanvas canvas;
    key.Draw(&canvas);
    EXPECT_TRUE(canvas.CallsNamed("Polygon").empty());
    EXPECT_TRUE(canvas.CallsNamed("LineTo").empty());
    EXPECT_EQ(canvas.DrawingCalls()[0].ToString(), "Rectangle(0,0,80,40)");
}

TEST(ScreenKeyDrawTest, BandsSplitTheFaceAndEmptyLinesTakeTheLookColours) {
    auto stored = MakeStoredKey(CScreenKey::KindLatching, 80, 40);
    stored->m_nLines = 3;
    stored->m_offLook.m_nBorderWidth = 0;
    stored->m_offLook.m_nBevelWidth = 0;
    stored->m_offLook.m_crTextColour = 0x00FF00;
    stored->m_offLook.m_crBackColour = 0x0000C8;
    stored->m_offLook.m_strText = "Cap";
    CFakeKeySurface view;
    CScreenKey key(*stored, &view);
    key.Setup(0, nullptr);
    ASSERT_EQ(key.SetStatusLine(1, "Busy", 0x0000FF, 0xFFFFFF), 0);
    ASSERT_EQ(key.SetStatusLine(2, "", 0x0000FF, 0xFFFFFF), 0);
    // Only the changed band is drawn, on the view, with the palette: the
    // face first, over the band's last row and column too, then the band.
    ASSERT_EQ(view.shown.size(), 2u);
    EXPECT_EQ(view.shown[0], key.KeyRect());
    EXPECT_TRUE(view.palettes[0]);
    const auto alone = view.canvas.CallsNamed("Rectangle");
    // The second call adds its own rectangles after these, so the count is a lower bound and the
    // first two belong to "Busy".
    ASSERT_GE(alone.size(), 2u);
    EXPECT_EQ(alone[0].ToString(), "Rectangle(1,14,80,26)");
    EXPECT_EQ(alone[0].brush, CBrush::Solid(0x0000C8));
    EXPECT_EQ(alone[1].ToString(), "Rectangle(1,14,79,25)");
    EXPECT_EQ(alone[1].brush, CBrush::Solid(0xFFFFFF));

    CRecordingCanvas canvas;
    key.Draw(&canvas);
    // h = 40 / 3 = 13: band 3, band 2, band 1, drawn from the last.
    const auto rects = canvas.CallsNamed("Rectangle");
    ASSERT_EQ(rects.size(), 4u);
    EXPECT_EQ(rects[0].ToString(), "Rectangle(0,0,80,40)");
    EXPECT_EQ(rects[1].ToString(), "Rectangle(1,27,79,38)");
    EXPECT_EQ(rects[2].ToString(), "Rectangle(1,14,79,25)");
    EXPECT_EQ(rects[3].ToString(), "Rectangle(1,1,79,12)");
    EXPECT_EQ(rects[1].brush, CBrush::Solid(0x0000C8));
    EXPECT_EQ(rects[2].brush, CBrush::Solid(0xFFFFFF));
    EXPECT_EQ(key.StatusLine(2).textColour, 0x00FF00u);
    EXPECT_EQ(key.StatusLine(2).backColour, 0x0000C8u);

    const auto texts = canvas.CallsNamed("DrawText");
    // Two texts for three bands, as the empty line draws none. "Busy" precedes the caption because
    // the bands go from last to first.
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0].ToString(), "DrawText(1,14,79,25,\"Busy\",0x25)");
    EXPECT_EQ(texts[0].textColour, 0x0000FFu);
    EXPECT_EQ(texts[1].ToString(), "DrawText(1,1,79,12,\"Cap\",0x15)");
    EXPECT_EQ(texts[1].bkMode, BkMode::Transparent);
    // The canvas is left as drawing found it, but for the closing pen and brush.
    EXPECT_EQ(canvas.GetBkMode(), BkMode::Opaque);
    EXPECT_EQ(canvas.GetBrush().stock, StockBrush::White);
    EXPECT_EQ(canvas.GetPen().stock, StockPen::Black);
}

TEST(ScreenKeyDrawTest, PixelsOfARedKeyOnASentinelImage) {
    auto stored = MakeStoredKey(CScreenKey::KindLatching);
    // Colours are stored with red in the lowest byte, so 0x0000FF is red, while qRgb takes red
    // first.
    stored->m_offLook.m_crBackColour = 0x0000FF;
    stored->m_offLook.m_crBorderColour = 0x808080;
    CScreenKey key(*stored, nullptr);
    key.Setup(0, nullptr);
    // A colour the key does not use, so a pixel left alone can be told from a painted one.
    const QRgb sentinel = qRgb(1, 2, 3);
    const QImage image = PaintOnImage(80, 40, sentinel, [&](CCanvas& c) { key.Draw(&c); });

    const struct {
        int x, y;
        QRgb colour;
    } cases[] = {
        {40, 20, qRgb(255, 0, 0)},      // face
        {5, 20, qRgb(192, 0, 0)},       // light bevel in the highlight
        {74, 20, qRgb(0, 0, 0)},        // dark bevel
        {1, 20, qRgb(128, 128, 128)},   // border
        {40, 35, qRgb(192, 192, 192)},  // frame line, bottom
        {40, 3, qRgb(0, 0, 0)},         // frame line, top
        {79, 39, sentinel},             // the border fill stops short
    };
    for (const auto& c : cases) {
        EXPECT_EQ(image.pixel(c.x, c.y), c.colour) << c.x << "," << c.y;
    }
}

TEST(ScreenKeyDrawTest, SliderBorderGrooveAndThumb) {
    auto stored = MakeStoredKey(CScreenKey::KindSlider, 100, 30);
    stored->m_offLook.m_nBorderWidth = 2;
    stored->m_offLook.m_strText = "Vol";
    CScreenKey slider(*stored, nullptr);
    ASSERT_EQ(slider.Setup(50, nullptr), 1);
    // A slider has no bevel, so its face begins right inside the border of 2.
    EXPECT_EQ(slider.UpLook().bevelWidth, 0);
    EXPECT_EQ(slider.UpLook().face, (CRect{2, 2, 98, 28}));
    // At 50 percent the thumb is centred on x = 50 and y = 15, and is 14 wide and 18 high.
    EXPECT_EQ(slider.Track().ThumbRect(), (CRect{43, 6, 57, 24}));

    CRecordingCanvas canvas;
    slider.Paint(&canvas);
    std::vector<std::string> log;
    for (const auto& call : canvas.DrawingCalls()) {
        log.push_back(call.ToString());
    }
    const std::vector<std::string> expected = {
        "Rectangle(0,0,100,30)",  // border
        "MoveTo(1,26)",
        "LineTo(1,1)",
        "LineTo(97,1)",  // frame line
        "LineTo(97,27)",
        "LineTo(0,27)",
        "Rectangle(2,2,98,28)",  // face
        "Rectangle(7,14,93,17)",
        "Rectangle(7,14,92,16)",  // groove
        "Rectangle(43,6,57,24)",  // thumb
        "Polygon(43,24,43,6,57,6,55,8,45,8,45,22)",
        "Polygon(42,24,57,24,57,5,55,7,55,22,44,22)",
        "DrawText(3,3,97,27,\"Vol\",0x2A)",
    };
    // Comparing the whole list also catches an extra call or a changed order. The groove has to
    // come before the thumb, which covers part of it.
    EXPECT_EQ(log, expected);
    // The groove is drawn twice: first in the highlight, then in the shadow one pixel smaller at
    // the right and bottom. What stays visible of the first is a light edge on those two sides.
    EXPECT_EQ(canvas.CallsNamed("Rectangle")[2].brush, CBrush::Solid(slider.UpLook().highlight));
    EXPECT_EQ(canvas.CallsNamed("Rectangle")[3].brush, CBrush::Solid(slider.UpLook().shadow));
}

TEST(ScreenKeyDrawTest, NotReadyOrInertKeysDrawNothing) {
    // Setup refuses this kind and returns 0, and Paint must then be harmless.
    auto stored = MakeStoredKey(7);
    CScreenKey inert(*stored, nullptr);
    EXPECT_EQ(inert.Setup(0, nullptr), 0);
    CRecordingCanvas canvas;
    inert.Paint(&canvas);
    EXPECT_TRUE(canvas.DrawingCalls().empty());

    auto stored2 = MakeStoredKey(CScreenKey::KindLatching);
    // A drawable kind this time, but without a call to Setup.
    CScreenKey fresh(*stored2, nullptr);
    fresh.Draw(&canvas);
    EXPECT_TRUE(canvas.DrawingCalls().empty());
}

}  // namespace
