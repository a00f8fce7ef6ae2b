/*
 * Checks where and in what colours the control draws, by letting OnDraw paint into a
 * CRecordingCanvas and comparing the recorded calls. A test sets the properties, presses the
 * control if it needs the pressed look, and then draws into given bounds. Calls are recorded in
 * drawing order, with the border fill first, the face next and the bands last, so the tests can
 * pick them by position. Action 3 turns the control into a slider, with a groove, a knob and a
 * caption in place of the bevel and the bands. The colour helpers are called directly, without
 * drawing.
 */
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "control/CLumox12Ctrl.h"
#include "drawing/CRecordingCanvas.h"
#include "tests/control/ControlTestUtil.h"

namespace {

// The numbers of every call named op, in order.
std::vector<std::vector<int>> ArgsOf(const CRecordingCanvas& canvas, const std::string& op) {
    // Keeps the numbers alone; a test that cares about pen, brush or text has to look at the calls
    // themselves.
    std::vector<std::vector<int>> result;
    for (const auto& call : canvas.CallsNamed(op)) {
        result.push_back(call.args);
    }
    return result;
}

// bounds goes to OnDraw, and text is the area expected to be left for text. With the default
// widths, border 4 + bevel 4 + margin 2 put the left edge at 10 and the right edge at 80 - 10 + 1
// = 71. Pressing moves the whole area by the bevel width, though by no more than 4: 10 + 4 = 14
// and 71 + 4 = 75.
struct TextAreaCase {
    const char* name;
    std::function<void(CLumox12Ctrl&)> setUp;
    bool pressed;
    CRect bounds;
    CRect text;
};

class TextAreaTest : public testing::TestWithParam<TextAreaCase> {};

TEST_P(TextAreaTest, FollowsBorderBevelAndPressedState) {
    const TextAreaCase& c = GetParam();
    CLumox12Ctrl ctrl;
    // Rows that keep the default properties carry nullptr, and calling an empty std::function
    // throws.
    if (c.setUp) {
        c.setUp(ctrl);
    }
    if (c.pressed) {
        PressLeft(ctrl);
    }
    CRecordingCanvas canvas;
    // Has to come before the two reads below, since the bounds reach the control through OnDraw.
    ctrl.OnDraw(canvas, c.bounds);
    EXPECT_EQ(ctrl.BoundsRect(), c.bounds);
    EXPECT_EQ(ctrl.TextRect(), c.text);
}

// The function at the end puts each row's name into the test's name. GoogleTest wants these names
// unique within the list and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Looks, TextAreaTest,
    testing::Values(
        TextAreaCase{"Banded", nullptr, false, {0, 0, 80, 40}, {10, 10, 71, 31}},
        TextAreaCase{"BandedMoved", nullptr, false, {100, 50, 180, 90}, {110, 60, 171, 81}},
        TextAreaCase{"Pressed", nullptr, true, {0, 0, 80, 40}, {14, 14, 75, 35}},
        // The face sinks by 4 at most: g = 14, shift 4, not 10.
        TextAreaCase{"PressedDeepBevel",
                     [](CLumox12Ctrl& k) { k.SetBevelWidthOn(10); },
                     true,
                     {0, 0, 80, 40},
                     {20, 20, 69, 29}},
        TextAreaCase{"PressedNoBevel",
                     [](CLumox12Ctrl& k) { k.SetBevelWidthOn(0); },
                     true,
                     {0, 0, 80, 40},
                     {6, 6, 75, 35}},
        // The pressed look takes the On widths, the normal one the Off widths.
        TextAreaCase{"OffWidths",
                     [](CLumox12Ctrl& k) {
                         // Border 2 + bevel 1 + margin 2 give 5 on the left and 80 - 5 + 1 = 76 on
                         // the right. The On border of 9 must not show, as the control is not
                         // pressed.
                         k.SetBorderWidthOff(2);
                         k.SetBevelWidthOff(1);
                         k.SetBorderWidthOn(9);
                     },
                     false,
                     {0, 0, 80, 40},
                     {5, 5, 76, 36}},
        TextAreaCase{
            "Slider", [](CLumox12Ctrl& k) { k.SetAction(3); }, false, {0, 0, 160, 40}, {6, 6, 155, 35}},
        // The slider has no pressed look and ignores the bevel.
        TextAreaCase{"SliderPressed",
                     [](CLumox12Ctrl& k) {
                         // Border 4 + margin 2 give 6, so the expected area is the same as in the
                         // Slider row.
                         k.SetAction(3);
                         k.SetBevelWidthOff(9);
                     },
                     true,
                     {0, 0, 160, 40},
                     {6, 6, 155, 35}}),
    [](const testing::TestParamInfo<TextAreaCase>& info) { return std::string(info.param.name); });

TEST(CLumox12CtrlGeometryTest, BandsSplitTheTextAreaAndShowTheirOwnColoursAndTexts) {
    CLumox12Ctrl ctrl;
    // The text area (10, 10, 71, 31) is 21 high, and 21 / 2 gives each band 10 rows with one left
    // over at the bottom. A band's fill starts one pixel inside its left and top edges and ends
    // one short of the area's right edge: the first runs from 11 to 20, the second, which begins
    // at 20, from 21 to 30.
    ctrl.SetNumLines(2);
    ctrl.SetBackColor(0x112233);
    ctrl.SetTextColorOff(0x0000FF);
    ctrl.SetButtonTextOff("CH 1");
    ctrl.SetBackColor2(0x445566);
    ctrl.SetTextColor2(0x00FF00);
    ctrl.SetButtonText2("TX");
    CRecordingCanvas canvas;
    ctrl.OnDraw(canvas, {0, 0, 80, 40});

    const auto fills = canvas.CallsNamed("Rectangle");
    // The sizes are unsigned, so with fewer than two calls the index below would wrap round.
    ASSERT_GE(fills.size(), 2u);
    const auto& band1 = fills[fills.size() - 2];
    const auto& band2 = fills[fills.size() - 1];
    EXPECT_EQ(band1.ToString(), "Rectangle(11,11,70,20)");
    EXPECT_EQ(band1.brush, CBrush::Solid(0x112233));
    EXPECT_EQ(band2.ToString(), "Rectangle(11,21,70,30)");
    EXPECT_EQ(band2.brush, CBrush::Solid(0x445566));
    EXPECT_EQ(band2.pen, CPen::Stock(StockPen::Null));

    const auto texts = canvas.CallsNamed("DrawText");
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0].ToString(), "DrawText(11,11,70,20,\"CH 1\",0x15)");
    EXPECT_EQ(texts[0].textColour, 0x0000FFu);
    EXPECT_EQ(texts[0].bkMode, BkMode::Transparent);
    EXPECT_EQ(texts[1].ToString(), "DrawText(11,21,70,30,\"TX\",0x15)");
    EXPECT_EQ(texts[1].textColour, 0x00FF00u);
    // Band text is drawn in the canvas's own font, not the stock font.
    EXPECT_EQ(texts[0].font, CRecordingCanvas().GetFont());
}

TEST(CLumox12CtrlGeometryTest, PressedBandOneShowsTheOnLookAndBandFiveItsStoredText) {
    CLumox12Ctrl ctrl;
    ctrl.SetNumLines(9);  // held to five
    ctrl.SetButtonTextOff("OFF");
    ctrl.SetButtonTextOn("ON");
    ctrl.SetBackColorOn(0x0000C0);
    ctrl.SetTextColorOn(0xFFFFFF);
    // Id 30 is ButtonText5, written by id here and not through its typed setter.
    ctrl.Put(30, std::string("FIVE"));
    PressLeft(ctrl);
    CRecordingCanvas canvas;
    ctrl.OnDraw(canvas, {0, 0, 80, 60});

    // Text area (14, 14, 75, 55): five bands of 8 pixels.
    const auto texts = canvas.CallsNamed("DrawText");
    // Bands 2 to 4 have no text and make no DrawText call, though their fills are counted below.
    // Band 5 begins at 14 + 4 * 8 = 46, so its text box runs from 47 to 54.
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0].ToString(), "DrawText(15,15,74,22,\"ON\",0x15)");
    EXPECT_EQ(texts[0].textColour, 0xFFFFFFu);
    EXPECT_EQ(texts[1].ToString(), "DrawText(15,47,74,54,\"FIVE\",0x15)");
    const auto fills = canvas.CallsNamed("Rectangle");
    ASSERT_EQ(fills.size(), 2u + 5u);  // border, face, five bands
    EXPECT_EQ(fills[2].brush, CBrush::Solid(0x0000C0));
}

TEST(CLumox12CtrlGeometryTest, NoBandsAtNumLinesZeroOrBelow) {
    for (const int16_t lines : {int16_t{0}, int16_t{-3}}) {
        CLumox12Ctrl ctrl;
        ctrl.SetNumLines(lines);
        ctrl.SetButtonTextOff("X");
        CRecordingCanvas canvas;
        ctrl.OnDraw(canvas, {0, 0, 80, 40});
        EXPECT_TRUE(canvas.CallsNamed("DrawText").empty()) << lines;
        EXPECT_EQ(canvas.CallsNamed("Rectangle").size(), 2u) << lines;  // border and face
    }
}

TEST(CLumox12CtrlGeometryTest, NormalBorderAndBevelCallsFollowTheWidths) {
    CLumox12Ctrl ctrl;
    CRecordingCanvas canvas;
    ctrl.OnDraw(canvas, {0, 0, 80, 40});
    // The fills reach one past the edge they cover: 80 + 1 = 81 for the border and 80 - 8 + 1 = 73
    // for the face, which lies inside border 4 + bevel 4. The line loop runs along the border's
    // inner edge at 3 and 76. The first polygon is the bevel's left and top side, the second its
    // right and bottom side, each leading from the border in to the face.
    const std::vector<std::string> expected = {
        "Rectangle(0,0,81,41)",
        "MoveTo(3,36)",
        "LineTo(76,36)",
        "LineTo(76,3)",
        "LineTo(3,3)",
        "LineTo(3,36)",
        "Rectangle(8,8,73,33)",
        "Polygon(4,36,4,4,76,4,72,8,8,8,8,32)",
        "Polygon(3,36,76,36,76,3,72,7,72,32,7,32)",
        "Rectangle(11,11,70,31)",
    };
    std::vector<std::string> drawn;
    for (const auto& call : canvas.DrawingCalls()) {
        drawn.push_back(call.ToString());
    }
    EXPECT_EQ(drawn, expected);
    const auto lines = canvas.CallsNamed("LineTo");
    // Entry 0 is the bottom edge and entry 2 the top edge; the pen changes on the way round.
    EXPECT_EQ(lines[0].pen, CPen::Solid(0, 0xC0C0C0));
    EXPECT_EQ(lines[2].pen, CPen::Solid(0, 0x000000));
    const auto polygons = canvas.CallsNamed("Polygon");
    EXPECT_EQ(polygons[0].brush, CBrush::Solid(0xFFFFFF));  // the bevel of grey
    // The right and bottom side is black, not the 0x808080 that DarkColor gives for this grey.
    EXPECT_EQ(polygons[1].brush, CBrush::Solid(0x000000));
    EXPECT_EQ(polygons[0].pen, CPen::Stock(StockPen::Null));
}

TEST(CLumox12CtrlGeometryTest, PressedBevelSinksByAtMostFour) {
    CLumox12Ctrl ctrl;
    ctrl.SetBevelWidthOn(10);
    PressLeft(ctrl);
    CRecordingCanvas canvas;
    ctrl.OnDraw(canvas, {0, 0, 80, 40});
    // bw 4, bv 10, g 14, w 4.
    EXPECT_EQ(ArgsOf(canvas, "Rectangle")[1], (std::vector<int>{14, 14, 70, 30}));
    // Along the left and top come two strips of w pixels, 4 to 8 and 8 to 12, and then the bevel
    // from 12 to 18, which is g + w. The last polygon is the right and bottom side, whose inner
    // edge lies at 80 - g + w = 70.
    const std::vector<std::vector<int>> polygons = {
        {4, 36, 4, 4, 76, 4, 76, 8, 8, 8, 8, 36},
        {12, 36, 12, 12, 76, 12, 76, 8, 8, 8, 8, 36},
        {12, 36, 12, 12, 76, 12, 70, 18, 18, 18, 18, 30},
        {11, 36, 76, 36, 76, 11, 70, 17, 70, 30, 17, 30},
    };
    EXPECT_EQ(ArgsOf(canvas, "Polygon"), polygons);
    const auto lines = ArgsOf(canvas, "LineTo");
    // Four lines make the border loop, as in the normal look; the two added ones run along the
    // bottom from (8, 35) and then up the right side.
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[4], (std::vector<int>{75, 35}));
    EXPECT_EQ(lines[5], (std::vector<int>{75, 7}));
    EXPECT_EQ(ArgsOf(canvas, "MoveTo").back(), (std::vector<int>{8, 35}));
}

TEST(CLumox12CtrlGeometryTest, NoBorderNoBevelDrawsOnlyFaceAndBands) {
    CLumox12Ctrl ctrl;
    ctrl.SetBorderWidthOff(1);
    ctrl.SetBevelWidthOff(0);
    CRecordingCanvas canvas;
    ctrl.OnDraw(canvas, {0, 0, 80, 40});
    // A one-pixel border is a fill without the grey and black lines.
    EXPECT_TRUE(canvas.CallsNamed("LineTo").empty());
    EXPECT_TRUE(canvas.CallsNamed("Polygon").empty());
    // With g = 1 the text area runs from 1 + 2 = 3 to 80 - 3 + 1 = 78, and its single band fills 4
    // to 77.
    EXPECT_EQ(ArgsOf(canvas, "Rectangle"),
              (std::vector<std::vector<int>>{{0, 0, 81, 41}, {1, 1, 80, 40}, {4, 4, 77, 38}}));
}

// The two points are the outer corners of the knob, from which the test derives every polygon
// point. Along the groove the knob measures 14 about the middle: 160 / 2 = 80 gives 73 to 87.
// Across it, a height of 20 with border 4 leaves 4 + 2 = 6 to 14, while a height of 40 gives 11 to
// 29, less than the room there.
struct KnobCase {
    const char* name;
    int16_t style;
    int16_t border;
    CRect bounds;
    CPoint topLeft;
    CPoint bottomRight;
};

class SliderKnobTest : public testing::TestWithParam<KnobCase> {};

TEST_P(SliderKnobTest, SitsInTheMiddleOfTheGroove) {
    const KnobCase& c = GetParam();
    CLumox12Ctrl ctrl;
    ctrl.SetAction(3);
    ctrl.SetStyle(c.style);
    ctrl.SetBorderWidthOff(c.border);
    CRecordingCanvas canvas;
    ctrl.OnDraw(canvas, c.bounds);
    const auto polygons = ArgsOf(canvas, "Polygon");
    ASSERT_EQ(polygons.size(), 2u);
    const int l = c.topLeft.x;
    const int t = c.topLeft.y;
    const int r = c.bottomRight.x;
    const int b = c.bottomRight.y;
    // The knob's edge is two pixels thick, with the left and top side in the first polygon and the
    // right and bottom side in the second. The last fill is its inside: for the corners (73, 11)
    // and (87, 29) it is (75, 13, 86, 28).
    EXPECT_EQ(polygons[0], (std::vector<int>{l, b, l, t, r, t, r - 2, t + 2, l + 2, t + 2, l + 2, b - 2}));
    EXPECT_EQ(polygons[1],
              (std::vector<int>{l - 1, b, r, b, r, t - 1, r - 2, t + 1, r - 2, b - 2, l + 1, b - 2}));
    EXPECT_EQ(ArgsOf(canvas, "Rectangle").back(), (std::vector<int>{l + 2, t + 2, r - 1, b - 1}));
}

// The vertical rows are horizontal ones with x and y exchanged. Style 7 expects the same knob as
// style 0, so an unknown style must not be taken as vertical.
INSTANTIATE_TEST_SUITE_P(
    Looks, SliderKnobTest,
    testing::Values(KnobCase{"Horizontal", 0, 4, {0, 0, 160, 40}, {73, 11}, {87, 29}},
                    KnobCase{"HorizontalLow", 0, 4, {0, 0, 160, 20}, {73, 6}, {87, 14}},
                    // Without a border the knob starts 3 pixels inside, not 2.
                    KnobCase{"HorizontalNoBorder", 0, 0, {0, 0, 160, 20}, {73, 3}, {87, 17}},
                    KnobCase{"Vertical", 1, 4, {0, 0, 40, 160}, {11, 73}, {29, 87}},
                    KnobCase{"VerticalNoBorder", 1, 0, {0, 0, 20, 160}, {3, 73}, {17, 87}},
                    KnobCase{"OtherStyleIsHorizontal", 7, 4, {0, 0, 160, 40}, {73, 11}, {87, 29}}),
    [](const testing::TestParamInfo<KnobCase>& info) { return std::string(info.param.name); });

TEST(CLumox12CtrlGeometryTest, SliderBorderGrooveAndCaption) {
    CLumox12Ctrl ctrl;
    ctrl.SetAction(3);
    ctrl.SetBackColor(0xC0C000);
    ctrl.SetButtonTextOff("VOL");
    ctrl.SetTextColorOff(0x0000FF);
    CRecordingCanvas canvas;
    ctrl.OnDraw(canvas, {0, 0, 160, 40});
    // In drawing order: border, face, two fills for the groove and the inside of the knob. The
    // second groove fill covers most of the first and leaves its right and bottom edge in sight.
    const std::vector<std::vector<int>> fills = {
        {0, 0, 161, 41}, {4, 4, 157, 37}, {9, 19, 153, 22}, {8, 19, 151, 21}, {75, 13, 86, 28},
    };
    EXPECT_EQ(ArgsOf(canvas, "Rectangle"), fills);
    const auto rects = canvas.CallsNamed("Rectangle");
    EXPECT_EQ(rects[2].brush, CBrush::Solid(0xFFFF00));  // bevel colour
    EXPECT_EQ(rects[3].brush, CBrush::Solid(0x808000));  // dark colour
    EXPECT_EQ(ArgsOf(canvas, "MoveTo"), (std::vector<std::vector<int>>{{3, 36}}));
    EXPECT_EQ(ArgsOf(canvas, "LineTo"),
              (std::vector<std::vector<int>>{{3, 3}, {156, 3}, {156, 36}, {2, 36}}));

    const auto texts = canvas.CallsNamed("DrawText");
    ASSERT_EQ(texts.size(), 1u);
    // The caption's box lies one pixel inside the text area (6, 6, 155, 35) at left, top and
    // right, but its bottom, 37, is 2 below the area's.
    EXPECT_EQ(texts[0].ToString(), "DrawText(7,7,154,37,\"VOL\",0x2A)");
    EXPECT_EQ(texts[0].textColour, 0x0000FFu);
    EXPECT_EQ(texts[0].bkMode, BkMode::Transparent);
    // The stock font: MS Sans Serif 8 points, 11 pixels at 96 per inch.
    EXPECT_EQ(texts[0].font, (CFontSpec{"MS Sans Serif", -11, 0, 400}));
}

TEST(CLumox12CtrlGeometryTest, VerticalSliderCaptionRunsDownOneCharacterALine) {
    CLumox12Ctrl ctrl;
    ctrl.SetAction(3);
    ctrl.SetStyle(1);
    ctrl.SetButtonTextOff("ABCDEFGHIJKLMN");
    CRecordingCanvas canvas;
    ctrl.OnDraw(canvas, {0, 0, 40, 160});
    // Text area (6, 6, 35, 155): lines start at 7 every 15 pixels (16 - 1)
    // while a line's top is not below 154: ten of the fourteen characters.
    const auto texts = canvas.CallsNamed("DrawText");
    // The tenth line starts at 7 + 9 * 15 = 142. An eleventh would start at 157, past 154, so K to
    // N are not drawn.
    ASSERT_EQ(texts.size(), 10u);
    EXPECT_EQ(texts[0].ToString(), "DrawText(5,7,34,154,\"A\",0x0)");
    EXPECT_EQ(texts[1].ToString(), "DrawText(5,22,34,154,\"B\",0x0)");
    EXPECT_EQ(texts[9].ToString(), "DrawText(5,142,34,154,\"J\",0x0)");
}

// Colours are COLORREF values, 0x00BBGGRR, with red in the lowest byte.
struct BevelCase {
    COLORREF face;
    COLORREF bevel;
    COLORREF dark;
};

TEST(CLumox12CtrlGeometryTest, DerivedColours) {
    // In these rows the bevel is the face scaled so that its largest channel becomes 0xFF, or 0xC0
    // when that channel is 0xC8 or more: 0x010203 has the largest channel 3 and gives 0x55AAFF,
    // while 0x00C864 gives 0x00C060. 0xC7 and 0xC8 lie on either side of that step. Black has
    // nothing to scale and gives 0x808080, but 0x80000000, whose channels are zero too, gives 0.
    // The dark colour turns each channel that is not zero into 0x80.
    const BevelCase cases[] = {
        {0xC8C8C8, 0xC0C0C0, 0x808080}, {0x000080, 0x0000FF, 0x000080}, {0x000000, 0x808080, 0x000000},
        {0x808080, 0xFFFFFF, 0x808080}, {0x00C864, 0x00C060, 0x008080}, {0x010203, 0x55AAFF, 0x808080},
        {0xFFFFFF, 0xC0C0C0, 0x808080}, {0x0000C7, 0x0000FF, 0x000080}, {0x80000000, 0x000000, 0x000000},
    };
    for (const BevelCase& c : cases) {
        EXPECT_EQ(CLumox12Ctrl::BevelColor(c.face), c.bevel) << std::hex << c.face;
        EXPECT_EQ(CLumox12Ctrl::DarkColor(c.face), c.dark) << std::hex << c.face;
    }
}

}  // namespace
