/*
 * Drives a recording canvas and reads its records back. State calls and drawing calls go into one
 * list, and DrawingCalls picks out the drawing ones. A drawing's record carries the pen, brush,
 * text colour and background mode in force when it was made, so it can be judged without replaying
 * the calls before it. Text is measured by a fixed cell, which makes the sizes independent of
 * fonts.
 */
#include "drawing/CRecordingCanvas.h"

#include <array>

#include <gtest/gtest.h>

namespace {

TEST(CRecordingCanvasTest, LogsEachDrawingCallWithTheStateItFound) {
    CRecordingCanvas canvas;
    canvas.SelectStockPen(StockPen::Null);
    canvas.SelectBrush(CBrush::Solid(0x0000FF));
    canvas.Rectangle(0, 0, 80, 40);
    const std::array<CPoint, 3> points = {{{4, 35}, {4, 4}, {75, 4}}};
    canvas.SelectStockBrush(StockBrush::Black);
    canvas.Polygon(points);
    canvas.SetTextColor(0x00FF00);
    canvas.SetBkMode(BkMode::Transparent);
    canvas.DrawText("Ch 1", CRect{9, 9, 71, 21}, DT_CENTER | DT_VCENTER | DT_WORDBREAK);

    const auto drawing = canvas.DrawingCalls();
    ASSERT_EQ(drawing.size(), 3u);
    EXPECT_EQ(drawing[0].ToString(), "Rectangle(0,0,80,40)");
    EXPECT_EQ(drawing[0].brush, CBrush::Solid(0x0000FF));
    EXPECT_EQ(drawing[0].pen, CPen::Stock(StockPen::Null));
    EXPECT_EQ(drawing[1].ToString(), "Polygon(4,35,4,4,75,4)");
    EXPECT_EQ(drawing[1].brush, CBrush::Stock(StockBrush::Black));
    // 0x15 is DT_CENTER (1), DT_VCENTER (4) and DT_WORDBREAK (0x10) together.
    EXPECT_EQ(drawing[2].ToString(), "DrawText(9,9,71,21,\"Ch 1\",0x15)");
    EXPECT_EQ(drawing[2].textColour, 0x00FF00u);
    EXPECT_EQ(drawing[2].bkMode, BkMode::Transparent);

    // SelectStockBrush is recorded under the name SelectBrush as well, hence two.
    EXPECT_EQ(canvas.CallsNamed("SelectBrush").size(), 2u);
    canvas.SetPolyFillMode(PolyFillMode::Winding);
    canvas.SetBkColor(0x0000FF);
    canvas.SelectPalette(nullptr);
    // Eight calls before the queries and three after them; the queries themselves add no record.
    EXPECT_EQ(canvas.Calls().size(), 11u);  // every call, drawing or not
    EXPECT_NE(canvas.Log().find("SetTextColor(65280)\n"), std::string::npos);
    canvas.Clear();
    EXPECT_TRUE(canvas.Calls().empty());
}

TEST(CRecordingCanvasTest, StockAndSolidObjectsOfOneColourStayApart) {
    // Equality takes in the kind of object and not just its colour.
    EXPECT_NE(CBrush::Stock(StockBrush::White), CBrush::Solid(0xFFFFFF));
    EXPECT_NE(CPen::Stock(StockPen::Black), CPen::Solid(0, 0x000000));
    EXPECT_EQ(CBrush::Stock(StockBrush::LtGray).colour, 0xC0C0C0u);
    EXPECT_EQ(CBrush::Stock(StockBrush::Null).kind, CBrush::Kind::Null);
}

TEST(CRecordingCanvasTest, FrameAndPatBltKeepTheirBrushAndOperation) {
    CRecordingCanvas canvas;
    canvas.FrameRect({0, 0, 80, 40}, CBrush::Stock(StockBrush::White));
    canvas.PatBlt(9, 30, 60, 9, RasterOp::PatInvert);
    const auto calls = canvas.DrawingCalls();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].brush, CBrush::Stock(StockBrush::White));
    EXPECT_EQ(calls[1].ToString(), "PatBlt(9,30,60,9)");
    // For PatBlt the format field holds the raster operation.
    EXPECT_EQ(calls[1].format, static_cast<unsigned>(RasterOp::PatInvert));
    // A fresh canvas holds the white brush, as a device context does.
    EXPECT_EQ(calls[1].brush, CBrush::Stock(StockBrush::White));
}

TEST(CRecordingCanvasTest, MeasuresTextByItsFixedCell) {
    CRecordingCanvas canvas;
    // Three characters of 8 by 16 pixels.
    EXPECT_EQ(canvas.GetTextExtent("abc"), (CSize{24, 16}));
    CRect r{0, 0, 100, 100};
    // Two lines of 16 make 32, which is both returned and written to the rectangle's bottom.
    EXPECT_EQ(canvas.DrawText("a\r\nbc", r, DT_CALCRECT), 32);
    EXPECT_EQ(r.bottom, 32);
    EXPECT_EQ(canvas.GetTextMetrics().height, CRecordingCanvas::kLineHeight);
}

}  // namespace
