/*
 * Draws picture buttons and level meters off screen and checks single pixels of the result, using
 * the program's named bitmaps. The button tests cover stretching, the frame, a bitmap that is
 * missing and the pending-redraw flag; the meter test covers jumps over the whole range of cells.
 */
#include "widgets/CPictureButton.h"

#include <gtest/gtest.h>

#include "tests/runtime_ui/StatusBarTestUtil.h"
#include "widgets/CBarMeter.h"
#include "widgets/CResourceException.h"

namespace {

TEST(CPictureButtonTest, StretchesItsBitmapOverTheWholeButton) {
    CPictureButton button;
    button.resize(100, 40);
    EXPECT_TRUE(button.LoadNamedBitmap(QStringLiteral("TransmitBkGnd"), false));
    EXPECT_FALSE(button.IsRedrawPending());  // no redraw asked for
    // The bitmap is 48 x 16; stretched, its red face reaches the far corner.
    EXPECT_EQ(Rgb(PixelAt(button, QPoint(90, 30))), "#ff0000");

    button.SetStretch(false);
    const QImage natural = button.grab().toImage();
    EXPECT_EQ(Rgb(QColor(natural.pixel(20, 8))), "#ff0000");
    // At its own size the bitmap ends before x 90 and y 30, so its red must not be found there.
    EXPECT_NE(Rgb(QColor(natural.pixel(90, 30))), "#ff0000");
}

TEST(CPictureButtonTest, MissingBitmapThrowsAndLeavesAWhiteButton) {
    CPictureButton button;
    button.resize(30, 20);
    // A good bitmap goes in first, so the failed load has to drop it and not just leave an empty
    // button empty.
    button.LoadNamedBitmap(QStringLiteral("AlarmBellRed"), false);
    EXPECT_THROW(button.LoadNamedBitmap(QStringLiteral("NoSuchPicture"), true), CResourceException);
    EXPECT_FALSE(button.IsLoaded());
    EXPECT_TRUE(button.IsRedrawPending());

    const QImage white = button.grab().toImage();
    EXPECT_FALSE(button.IsRedrawPending());  // drawing clears it
    EXPECT_EQ(Rgb(QColor(white.pixel(0, 0))), "#ffffff");
    EXPECT_EQ(Rgb(QColor(white.pixel(15, 10))), "#ffffff");

    button.SetFrame(true);
    const QImage framed = button.grab().toImage();
    EXPECT_EQ(Rgb(QColor(framed.pixel(0, 0))), "#000000");
    // The last pixel of a 30 x 20 button: the frame runs along the outermost edge.
    EXPECT_EQ(Rgb(QColor(framed.pixel(29, 19))), "#000000");
    EXPECT_EQ(Rgb(QColor(framed.pixel(15, 10))), "#ffffff");
}

TEST(CBarMeterTest, LightsAndUnlightsEveryCellInOneStep) {
    QWidget parent;
    parent.resize(120, 20);
    CBarMeter meter(&parent, "meter");
    meter.AddCells(9, QColor(0, 255, 0));
    meter.AddCells(1, QColor(255, 0, 0));
    // A colour other than the default grey shows that the setting is used.
    meter.SetUnlitColour(QColor(0, 255, 255));
    meter.Button().setGeometry(0, 0, 120, 20);
    for (int i = 0; i < meter.GetCellCount(); ++i) {
        meter.Cell(i).m_rect = QRect(2 + i * 11, 4, 9, 12);
    }
    auto cellColour = [&](const QImage& image, int i) {
        return Rgb(QColor(image.pixel(meter.Cell(i).m_rect.center())));
    };
    auto frameColour = [&](const QImage& image, int i) {
        return Rgb(QColor(image.pixel(meter.Cell(i).m_rect.topLeft())));
    };

    // The position is the index of the highest lit cell, so 9 lights all ten: nine green and one
    // red.
    meter.SetPosition(9);
    QImage lit = parent.grab().toImage();
    for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(cellColour(lit, i), "#00ff00") << i;
        EXPECT_EQ(frameColour(lit, i), "#000000") << i;  // lit cells are framed
    }
    EXPECT_EQ(cellColour(lit, 9), "#ff0000");

    meter.SetPosition(-1);
    QImage unlit = parent.grab().toImage();
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(cellColour(unlit, i), "#00ffff") << i;
        EXPECT_EQ(frameColour(unlit, i), "#00ffff") << i;
    }

    meter.SetPosition(42);  // beyond the last cell: all lit
    // The position is held to the last index, 10 - 1 = 9.
    EXPECT_EQ(meter.GetPosition(), 9);
}

}  // namespace
