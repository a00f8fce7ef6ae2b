/*
 * Checks the conversion between stored colours and Qt colours, and the making of a Qt font from a
 * font spec. The font tests measure what Qt resolves, so they depend on the fonts it can find when
 * they run. Sizes are compared with one pixel of tolerance.
 */
#include <gtest/gtest.h>

#include <QFontInfo>
#include <QFontMetrics>

#include "drawing/ColorRef.h"
#include "drawing/KeyFont.h"

namespace {

TEST(ColorRefTest, StoredColoursAreBlueGreenRed) {
    struct Case {
        COLORREF stored;
        QColor colour;
    };
    const Case cases[] = {
        {0x0000FF, QColor(255, 0, 0)},        {0x00FF00, QColor(0, 255, 0)}, {0xFF0000, QColor(0, 0, 255)},
        {0x123456, QColor(0x56, 0x34, 0x12)}, {0x01000005, QColor(5, 0, 0)},  // the top byte is not a colour
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ColorRefToQColor(c.stored), c.colour) << std::hex << c.stored;
    }
    EXPECT_EQ(QColorToColorRef(QColor(0x56, 0x34, 0x12)), 0x123456u);
    EXPECT_EQ(RGB(1, 2, 3), 0x030201u);
}

TEST(KeyFontTest, TheSystemsFaceNamesFindFacesOfTheSameWidths) {
    struct Case {
        const char* face;
        const char* installed;
        bool fixedPitch;
    };
    const Case cases[] = {
        {"Arial", "Liberation Sans", false},
        {"MS Sans Serif", "Liberation Sans", false},
        {"Courier New", "Liberation Mono", true},
        {"OEM fixed", "Liberation Mono", true},
    };
    for (const Case& c : cases) {
        // QFontInfo tells which font Qt matched; the QFont itself would only repeat the family
        // asked for.
        const QFontInfo info(MakeQFont({c.face, -12, 0, FW_NORMAL}));
        EXPECT_EQ(info.family(), QString::fromLatin1(c.installed)) << c.face;
        EXPECT_EQ(info.fixedPitch(), c.fixedPitch) << c.face;
    }
}

TEST(KeyFontTest, HeightsAreEmSizesWhenNegativeAndCellsWhenPositive) {
    const QFont em = MakeQFont({"Arial", -24, 0, FW_BOLD});
    EXPECT_EQ(em.pixelSize(), 24);
    EXPECT_EQ(em.weight(), QFont::Bold);
    EXPECT_EQ(em.styleStrategy() & QFont::NoAntialias, QFont::NoAntialias);
    // A positive height is the whole cell, ascent plus descent, so it is compared with the
    // metrics' height and not with the pixel size.
    const int cell = QFontMetrics(MakeQFont({"Arial", 24, 0, FW_NORMAL})).height();
    EXPECT_NEAR(cell, 24, 1);
    // At 20 pixels this face is about 12 wide by nature, so 5 shows that the width is applied.
    const QFont wide = MakeQFont({"Courier New", -20, 5, FW_NORMAL});
    EXPECT_NEAR(QFontMetrics(wide).averageCharWidth(), 5, 1);
}

TEST(KeyFontTest, TheKeyFontIsTheFreshCanvasFont) {
    const CFontSpec key = DefaultKeyFont();
    EXPECT_EQ(key.face, "MS Sans Serif");
    EXPECT_EQ(key.weight, FW_BOLD);
    EXPECT_NEAR(QFontMetrics(MakeQFont(key)).height(), key.height, 1);
}

}  // namespace
