// The level meter: only the cells between the old and the new level are
// drawn, lit in their own colours with a frame or unlit without one.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QWidget>

#include "widgets/CBarMeter.h"
#include "widgets/CPictureButton.h"

namespace {

// Drops the alpha byte, which is 0xFF in an RGB32 image, so that 0xFF00FF00 compares equal to
// 0x00FF00.
QRgb At(const QImage& image, QPoint p) {
    return image.pixel(p) & 0xFFFFFF;
}

TEST(CBarMeterTest, DrawsOnlyTheCellsBetweenTheOldAndTheNewLevel) {
    QWidget parent;
    CBarMeter meter(&parent, "meter");
    meter.AddCells(6, QColor(0x00, 0xFF, 0x00));
    meter.AddCells(1, QColor(0xFF, 0xFF, 0x00));
    meter.AddCells(3, QColor(0xFF, 0x00, 0x00));
    ASSERT_EQ(meter.GetCellCount(), 10);
    for (int i = 0; i < meter.GetCellCount(); ++i) {
        // Cells are 8 pixels wide in steps of 10, which leaves gaps of 2. The last one covers x 92
        // to 99 and so fits the width of 104.
        meter.Cell(i).m_rect = QRect(2 + 10 * i, 2, 8, 8);
    }
    meter.Button().resize(104, 12);
    // Each call starts from a new white image, so a pixel that Draw leaves alone stays white and
    // cannot pass for a lit or an unlit cell.
    const auto render = [&meter] {
        QImage image(104, 12, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        meter.Draw(painter);
        return image;
    };
    const auto centre = [&meter](int i) { return meter.Cell(i).m_rect.center(); };

    // A new meter stands at -1, below cell 0, with no cell lit.
    EXPECT_EQ(meter.GetPosition(), -1);
    meter.SetPosition(2);
    EXPECT_EQ(meter.GetPosition(), 2);
    QImage image = render();
    for (int i = 0; i <= 2; ++i) {
        EXPECT_EQ(At(image, centre(i)), 0x00FF00U) << i;
        EXPECT_EQ(At(image, meter.Cell(i).m_rect.topLeft()), 0x000000U) << "frame " << i;
    }
    EXPECT_EQ(At(image, centre(3)), 0xC0C0C0U);
    meter.SetPosition(0);
    image = render();
    EXPECT_EQ(At(image, centre(0)), 0x00FF00U);
    EXPECT_EQ(At(image, centre(1)), 0xC0C0C0U);
    EXPECT_EQ(At(image, centre(2)), 0xC0C0C0U);
    // The corner, black while the cell was lit, now has the unlit colour.
    EXPECT_EQ(At(image, meter.Cell(1).m_rect.topLeft()), 0xC0C0C0U);
}

}  // namespace
