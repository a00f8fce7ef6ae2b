/*
 * Checks the Qt-backed canvas by drawing into small in-memory images and comparing pixels, or by
 * reading the canvas's own state and return values. The fixture owns the image; Draw puts a
 * painter and a canvas on it for the length of one callback, and the test reads pixels once both
 * are gone. So a canvas starts each Draw in its fresh state, while the pixels stay until a test
 * refills the image. The two tests at the end use no fixture: they draw the same text with and
 * without a text image cache and compare the images.
 */
#include "drawing/CQtCanvas.h"

#include <array>

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include "drawing/CPalette.h"

namespace {

// The alpha must be 0xFF: an RGB32 image reads back opaque, so a sentinel with another alpha would
// never equal a pixel. Red, green and blue are 0x12, 0x34 and 0x56.
constexpr QRgb kSentinel = 0xFF123456;

// How many pixels of the image have the colour.
int PixelsOf(const QImage& image, QRgb colour) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            count += image.pixel(x, y) == colour ? 1 : 0;
        }
    }
    return count;
}

// Paints on a fresh 40 x 40 image filled with a sentinel colour.
class CQtCanvasTest : public testing::Test {
protected:
    CQtCanvasTest() : m_image(40, 40, QImage::Format_RGB32) { m_image.fill(kSentinel); }

    template <class Paint>
    void Draw(Paint paint) {
        // Declared before the canvas, so it is destroyed after it. Its destructor ends the
        // painting, which leaves the image free to be read or refilled when Draw returns.
        QPainter painter(&m_image);
        CQtCanvas canvas(painter);
        paint(canvas);
    }

    QRgb At(int x, int y) const { return m_image.pixel(x, y); }
    // The first row from the top holding a pixel of colour c, -1 for none.
    int FirstRowWith(QRgb c) const {
        for (int y = 0; y < m_image.height(); ++y) {
            for (int x = 0; x < m_image.width(); ++x) {
                // Only an exact match counts, so a pixel blended to a nearby shade is passed over.
                if (m_image.pixel(x, y) == c) {
                    return y;
                }
            }
        }
        return -1;
    }

    QImage m_image;
};

// The right and bottom edges are exclusive, and without a pen one more pixel is left out where the
// outline would have run: 2 to 10 fills 2 to 8 and leaves 9 alone.
TEST_F(CQtCanvasTest, NullPenRectangleFillsOnePixelLessRightAndBottom) {
    Draw([](CCanvas& c) {
        c.SelectStockPen(StockPen::Null);
        // Stored colours have red in the low byte, so 0x0000FF shows as qRgb(255, 0, 0).
        c.SelectBrush(CBrush::Solid(0x0000FF));
        c.Rectangle(2, 2, 10, 10);
    });
    EXPECT_EQ(At(2, 2), qRgb(255, 0, 0));
    EXPECT_EQ(At(8, 8), qRgb(255, 0, 0));
    EXPECT_EQ(At(9, 5), kSentinel);
    EXPECT_EQ(At(5, 9), kSentinel);
    EXPECT_EQ(At(1, 5), kSentinel);
}

// With a pen the same rectangle covers 2 to 9: the outline lies on 2 and 9, the brush fills
// between them, and 10 stays untouched.
TEST_F(CQtCanvasTest, OutlinedRectangleDrawsItsPenInsideRightAndBottom) {
    Draw([](CCanvas& c) {
        c.SelectBrush(CBrush::Solid(0x00FF00));
        c.Rectangle(2, 2, 10, 10);  // the fresh canvas holds the black pen
    });
    EXPECT_EQ(At(2, 5), qRgb(0, 0, 0));
    EXPECT_EQ(At(9, 5), qRgb(0, 0, 0));
    EXPECT_EQ(At(5, 9), qRgb(0, 0, 0));
    EXPECT_EQ(At(5, 5), qRgb(0, 255, 0));
    EXPECT_EQ(At(10, 5), kSentinel);
}

TEST_F(CQtCanvasTest, LineToLeavesOutItsEndPointInEveryDirection) {
    struct Case {
        CPoint from, to, lastDrawn;
    };
    // Right, left, down, up and one diagonal. From (5, 5) to (15, 5) the last black pixel is at x
    // = 14, and x = 15 keeps the sentinel.
    const std::array<Case, 5> cases = {{
        {{5, 5}, {15, 5}, {14, 5}},
        {{15, 10}, {5, 10}, {6, 10}},
        {{20, 5}, {20, 15}, {20, 14}},
        {{25, 15}, {25, 5}, {25, 6}},
        {{5, 20}, {10, 25}, {9, 24}},
    }};
    for (const Case& k : cases) {
        // Draw leaves earlier pixels in place, so the image is cleared for each case to judge its
        // own line alone.
        m_image.fill(kSentinel);
        Draw([&](CCanvas& c) {
            c.MoveTo(k.from.x, k.from.y);
            c.LineTo(k.to.x, k.to.y);
        });
        EXPECT_EQ(At(k.from.x, k.from.y), qRgb(0, 0, 0)) << k.from.x << "," << k.from.y;
        EXPECT_EQ(At(k.lastDrawn.x, k.lastDrawn.y), qRgb(0, 0, 0)) << k.to.x << "," << k.to.y;
        EXPECT_EQ(At(k.to.x, k.to.y), kSentinel) << k.to.x << "," << k.to.y;
    }
}

TEST_F(CQtCanvasTest, LineToMovesTheCurrentPositionEvenWithTheNullPen) {
    Draw([](CCanvas& c) {
        c.SelectStockPen(StockPen::Null);
        c.MoveTo(0, 0);
        // Leaves no ink but moves the position to (10, 0). The white line starts there and covers
        // rows 0 to 9.
        c.LineTo(10, 0);
        c.SelectStockPen(StockPen::White);
        c.LineTo(10, 10);
    });
    EXPECT_EQ(At(5, 0), kSentinel);
    EXPECT_EQ(At(10, 0), qRgb(255, 255, 255));
    EXPECT_EQ(At(10, 9), qRgb(255, 255, 255));
}

// The outline runs along the outer edge and returns through (8, 8), which leaves two arms 4 pixels
// wide. (6, 20) and (20, 6) lie inside them, (20, 20) beyond the inner edge.
TEST_F(CQtCanvasTest, NullPenPolygonFillsItsInsideByTheFillMode) {
    // A bevel-shaped polygon: the light bevel of an 80 x 40 key, scaled down.
    const std::array<CPoint, 6> bevel = {{{4, 35}, {4, 4}, {35, 4}, {31, 8}, {8, 8}, {8, 31}}};
    Draw([&](CCanvas& c) {
        c.SetPolyFillMode(PolyFillMode::Winding);
        c.SelectStockPen(StockPen::Null);
        c.SelectStockBrush(StockBrush::White);
        c.Polygon(bevel);
    });
    EXPECT_EQ(At(4, 4), qRgb(255, 255, 255));
    EXPECT_EQ(At(6, 20), qRgb(255, 255, 255));
    EXPECT_EQ(At(20, 6), qRgb(255, 255, 255));
    EXPECT_EQ(At(20, 20), kSentinel);  // the face is not part of the bevel
    EXPECT_EQ(At(3, 20), kSentinel);
}

TEST_F(CQtCanvasTest, FrameRectAndPatInvert) {
    Draw([](CCanvas& c) {
        c.FillRect({0, 0, 20, 20}, CBrush::Solid(0x000000));
        // The frame is one pixel thick and lies inside the rectangle: columns 2 and 11 turn white,
        // while 3 and the exclusive edge 12 stay black.
        c.FrameRect({2, 2, 12, 12}, CBrush::Stock(StockBrush::White));
        c.SelectStockBrush(StockBrush::White);
        // PatInvert combines brush and image by exclusive or. White flips every bit of the
        // sentinel here, and turns the black inside the frame to white in the next call.
        c.PatBlt(20, 0, 10, 10, RasterOp::PatInvert);
        c.PatBlt(5, 5, 2, 2, RasterOp::PatInvert);
    });
    EXPECT_EQ(At(2, 7), qRgb(255, 255, 255));
    EXPECT_EQ(At(11, 7), qRgb(255, 255, 255));
    EXPECT_EQ(At(12, 7), qRgb(0, 0, 0));
    EXPECT_EQ(At(3, 7), qRgb(0, 0, 0));
    EXPECT_EQ(At(5, 5), qRgb(255, 255, 255));
    EXPECT_EQ(At(25, 5), qRgb(0x12 ^ 0xFF, 0x34 ^ 0xFF, 0x56 ^ 0xFF));
}

TEST_F(CQtCanvasTest, VerticalCentringNeedsASingleLine) {
    // Returns the row of the topmost black pixel. It relies on the fresh canvas's black text
    // colour and on the white refill, which removes the text of the call before.
    const auto firstInkRow = [&](unsigned format) {
        m_image.fill(qRgb(255, 255, 255));
        Draw([&](CCanvas& c) {
            c.SetBkMode(BkMode::Transparent);
            c.DrawText("M", CRect{0, 0, 40, 40}, format);
        });
        return FirstRowWith(qRgb(0, 0, 0));
    };
    const int top = firstInkRow(DT_CENTER);
    const int multiLine = firstInkRow(DT_CENTER | DT_VCENTER | DT_WORDBREAK);
    const int singleLine = firstInkRow(DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    // A value of -1 would mean that no black pixel was drawn, and the two comparisons below would
    // then prove nothing.
    ASSERT_GE(top, 0);
    EXPECT_EQ(multiLine, top);
    // Centring a line of height h in 40 rows moves it down by (40 - h) / 2, so a shift above 8
    // holds for lines lower than about 24 pixels.
    EXPECT_GT(singleLine, top + 8);
}

TEST_F(CQtCanvasTest, TextIsClippedToItsRectangleAndLinesBreakAtCarriageReturns) {
    m_image.fill(qRgb(255, 255, 255));
    Draw([](CCanvas& c) {
        c.SetBkMode(BkMode::Transparent);
        c.DrawText("M\r\nM", CRect{0, 0, 40, 40}, DT_LEFT);
        // The box ends at column 30, ten columns before the image does, so text running over its
        // right edge would leave ink there.
        c.DrawText("MMMMMMMM", CRect{20, 30, 30, 40}, DT_SINGLELINE);
    });
    // Two lines: ink in the upper and the lower half of the first 30 rows;
    // the long line ends at its rectangle's right.
    const auto inkInRows = [&](int from, int to, int minX, int maxX) {
        for (int y = from; y < to; ++y) {
            for (int x = minX; x < maxX; ++x) {
                if (At(x, y) == qRgb(0, 0, 0)) {
                    return true;
                }
            }
        }
        return false;
    };
    // Rows 14 and 15 are in neither range, so the exact row where the second line begins does not
    // matter.
    EXPECT_TRUE(inkInRows(0, 14, 0, 20));
    EXPECT_TRUE(inkInRows(16, 30, 0, 20));
    EXPECT_TRUE(inkInRows(30, 40, 20, 30));
    for (int y = 30; y < 40; ++y) {
        for (int x = 30; x < 40; ++x) {
            // ASSERT ends the test at the first stray pixel instead of reporting up to 100 of
            // them.
            ASSERT_EQ(At(x, y), qRgb(255, 255, 255)) << x << "," << y;
        }
    }
}

TEST_F(CQtCanvasTest, AnAmpersandMarksTheNextCharacterUnlessNoPrefixIsGiven) {
    const auto render = [&](std::string_view text, unsigned format) {
        m_image.fill(qRgb(255, 255, 255));
        Draw([&](CCanvas& c) { c.DrawText(text, CRect{0, 0, 40, 40}, format); });
        return m_image.copy();
    };
    // The reference is one literal ampersand. With prefixes on, a doubled ampersand must give the
    // same picture; with DT_NOPREFIX both characters are drawn and it must differ.
    const QImage one = render("&", DT_NOPREFIX);
    EXPECT_EQ(render("&&", DT_LEFT), one);
    EXPECT_NE(render("&&", DT_NOPREFIX), one);
    // Each render starts from a white image, so it does not matter which of the two arguments is
    // evaluated first.
    EXPECT_NE(render("&M", DT_LEFT), render("M", DT_LEFT));  // underlined
}

TEST_F(CQtCanvasTest, OpaqueTextFillsItsBackgroundTransparentDoesNot) {
    Draw([](CCanvas& c) {
        // A fresh canvas is in opaque mode, so the first text fills its background without a
        // SetBkMode call.
        c.SetBkColor(0x00FF00);
        c.DrawText("M", CRect{0, 0, 20, 20}, DT_LEFT);
        c.SetBkMode(BkMode::Transparent);
        c.DrawText("M", CRect{20, 0, 40, 20}, DT_LEFT);
    });
    EXPECT_EQ(At(0, 1), qRgb(0, 255, 0));
    EXPECT_EQ(At(20, 1), kSentinel);
}

TEST_F(CQtCanvasTest, PaletteIndicesTakeTheSelectedPalettesColour) {
    std::array<CPaletteEntry, CPalette::kSize> entries{};
    entries[7] = {10, 20, 30, 0};
    // The canvas is given the palette's address, so the palette is declared outside the callback
    // and outlives the canvas.
    const CPalette palette(entries);
    Draw([&](CCanvas& c) {
        // The top byte 0x01 marks a palette index, here 7. With no palette selected it draws
        // black; after SelectPalette the same value draws entry 7, which is 10, 20, 30.
        c.FillRect({0, 0, 10, 10}, CBrush::Solid(0x01000007));
        c.SelectPalette(&palette);
        c.FillRect({10, 0, 20, 10}, CBrush::Solid(0x01000007));
    });
    EXPECT_EQ(At(5, 5), qRgb(0, 0, 0));
    EXPECT_EQ(At(15, 5), qRgb(10, 20, 30));
}

TEST_F(CQtCanvasTest, SaveAndRestoreBringBackTheWholeState) {
    Draw([](CCanvas& c) {
        const int saved = c.SaveDC();
        c.SelectStockPen(StockPen::Null);
        c.SelectBrush(CBrush::Solid(0x0000FF));
        c.SetTextColor(0x00FF00);
        c.SetBkMode(BkMode::Transparent);
        c.SelectFont({"Courier New", -20, 0, FW_NORMAL});
        c.SaveDC();
        // Going back to the first save passes over the second and drops both, so the -1 below,
        // which asks for the latest save, finds none.
        EXPECT_TRUE(c.RestoreDC(saved));
        EXPECT_EQ(c.GetPen(), CPen::Stock(StockPen::Black));
        EXPECT_EQ(c.GetBrush(), CBrush::Stock(StockBrush::White));
        EXPECT_EQ(c.GetTextColor(), 0x000000u);
        EXPECT_EQ(c.GetBkMode(), BkMode::Opaque);
        EXPECT_EQ(c.GetFont().face, "MS Sans Serif");
        EXPECT_FALSE(c.RestoreDC(-1));  // the later save went with it
        EXPECT_FALSE(c.RestoreDC(5));
    });
}

// The returned values also pin the fresh state: white brush, black text, opaque background and
// alternate filling.
TEST_F(CQtCanvasTest, SelectCallsReturnWhatTheyReplaced) {
    Draw([](CCanvas& c) {
        EXPECT_EQ(c.SelectBrush(CBrush::Solid(0x123456)), CBrush::Stock(StockBrush::White));
        EXPECT_EQ(c.SelectStockBrush(StockBrush::Null), CBrush::Solid(0x123456));
        EXPECT_EQ(c.SetTextColor(0xFF), 0u);
        EXPECT_EQ(c.SetBkMode(BkMode::Transparent), BkMode::Opaque);
        EXPECT_EQ(c.SetPolyFillMode(PolyFillMode::Winding), PolyFillMode::Alternate);
    });
}

}  // namespace

// A canvas with a text image cache draws a text from the cache the same, to
// the pixel and the answered height, as a canvas without one lays it out:
// the first drawing fills the cache, the second (moved by whole pixels onto
// a background that already holds other pixels) comes from it.
TEST(CQtCanvasTextCacheTest, CachedTextsMatchLaidOutTextsPixelForPixel) {
    struct STextCase {
        const char* name;
        const char* text;
        CRect rect;
        unsigned format;
    };
    const STextCase cases[] = {
        {"caption, centred and wrapped",
         "FIRE DISPATCH MAIN",
         {3, 2, 70, 40},
         DT_CENTER | DT_VCENTER | DT_WORDBREAK},
        {"status line, one centred line", "Busy", {0, 30, 60, 44}, DT_CENTER | DT_VCENTER | DT_SINGLELINE},
        {"right and bottom", "12", {5, 5, 50, 40}, DT_RIGHT | DT_BOTTOM | DT_SINGLELINE},
        {"cut by its box", "A long caption that does not fit", {10, 10, 30, 18}, DT_LEFT | DT_SINGLELINE},
        {"mnemonic and line breaks", "&Line 1\r\nLine 2", {0, 0, 80, 48}, DT_CENTER | DT_WORDBREAK},
    };
    // One cache serves all the cases, so a text found under another case's entry would show up as
    // a pixel difference.
    CTextImageCache cache;
    for (const STextCase& c : cases) {
        SCOPED_TRACE(c.name);
        for (const QPoint shift : {QPoint(0, 0), QPoint(7, 3)}) {
            QImage direct(100, 60, QImage::Format_RGB32);
            direct.fill(kSentinel);
            // The two share their pixels until a painter opens on one of them; Qt then gives that
            // image its own copy.
            QImage cached = direct;
            std::array<int, 2> heights{};
            for (QImage* image : {&direct, &cached}) {
                QPainter painter(image);
                // Puts a second background colour under part of the text. A cached image that
                // carried its old background along would differ here.
                painter.fillRect(20, 0, 30, 60, QColor(0x40, 0x80, 0xC0));
                painter.translate(shift);
                CQtCanvas canvas(painter, image == &cached ? &cache : nullptr);
                // Red and green in stored order, so the text shows as qRgb(255, 255, 0).
                canvas.SetTextColor(0x00FFFF);
                canvas.SetBkMode(BkMode::Transparent);
                CRect rect = c.rect;
                heights[image == &cached ? 1 : 0] = canvas.DrawText(c.text, rect, c.format);
            }
            EXPECT_GT(heights[0], 0);
            EXPECT_EQ(heights[1], heights[0]);
            EXPECT_EQ(direct, cached);
            // Two images without any text would be equal too; this proves that ink was drawn.
            EXPECT_GT(PixelsOf(direct, qRgb(255, 255, 0)), 0);
        }
    }
    // Ten cached drawings leave five entries, so the shifted drawing reused the entry of the
    // unshifted one.
    EXPECT_EQ(cache.Size(), std::size(cases));
}

// A text whose image is larger than the cache's whole limit is drawn all
// the same, every time, and never kept.
TEST(CQtCanvasTextCacheTest, TextsTooLargeToKeepAreDrawnAndNotKept) {
    CTextImageCache cache(256);
    QImage direct(100, 60, QImage::Format_RGB32);
    direct.fill(kSentinel);
    QImage cached = direct;
    // The cached image is drawn twice, so the second pass looks for a text that the first could
    // not keep. It puts the same pixels in the same place, and the image still equals the one
    // drawn once.
    for (QImage* image : {&direct, &cached, &cached}) {
        QPainter painter(image);
        CQtCanvas canvas(painter, image == &cached ? &cache : nullptr);
        canvas.SetTextColor(0x00FFFF);
        canvas.SetBkMode(BkMode::Transparent);
        CRect rect{2, 2, 98, 58};
        EXPECT_GT(canvas.DrawText("MAIN ST\r\nHELENA MT", rect, DT_LEFT), 0);
    }
    EXPECT_EQ(direct, cached);
    EXPECT_GT(PixelsOf(direct, qRgb(255, 255, 0)), 0);
    EXPECT_EQ(cache.Size(), 0U);
    EXPECT_EQ(cache.Bytes(), 0U);
}
