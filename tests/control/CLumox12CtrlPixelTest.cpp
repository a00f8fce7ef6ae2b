#include <gtest/gtest.h>

#include <QImage>
#include <QSignalSpy>
#include <QTest>

#include "control/CLumox12Ctrl.h"
#include "drawing/ColorRef.h"

namespace {

struct Sample {
    int x;
    int y;
    COLORREF colour;
};

// The control as it shows on the screen.
QImage Shot(CLumox12Ctrl& ctrl) {
    return ctrl.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

void ExpectSamples(const QImage& image, std::initializer_list<Sample> samples) {
    for (const Sample& s : samples) {
        EXPECT_EQ(QColorToColorRef(image.pixelColor(s.x, s.y)), s.colour) << "at " << s.x << "," << s.y;
    }
}

TEST(CLumox12CtrlPixelTest, BandedLookFillsTheControlExactly) {
    CLumox12Ctrl ctrl;
    ctrl.SetSize(80, 40);
    ctrl.SetBackColor(0x00C000);  // green face, bevel 0x00FF00
    ctrl.SetBorderColorOff(0x800000);
    ctrl.SetNumLines(2);
    ctrl.SetBackColor2(0x0000FF);
    const QImage image = Shot(ctrl);
    ASSERT_EQ(image.size(), QSize(80, 40));
    ExpectSamples(image, {
                             {0, 0, 0x800000},    // border, to the very corner
                             {79, 39, 0x800000},  // and to the last pixel
                             {1, 20, 0x800000},
                             {3, 20, 0x000000},   // black line on the left
                             {40, 3, 0x000000},   // and on the top
                             {40, 36, 0xC0C0C0},  // light grey at the bottom
                             {76, 20, 0xC0C0C0},  // and on the right
                             {6, 20, 0x00FF00},   // bevel
                             {40, 6, 0x00FF00},
                             {40, 34, 0x000000},  // shadow
                             {74, 20, 0x000000},
                             {9, 9, 0x00C000},    // face
                             {40, 15, 0x00C000},  // band 1
                             {40, 25, 0x0000FF},  // band 2
                             {40, 20, 0x00C000},  // between the bands: the face
                         });
}

TEST(CLumox12CtrlPixelTest, PressShowsThePressedLookAtOnceAndReleaseRestoresIt) {
    CLumox12Ctrl ctrl;
    ctrl.SetSize(80, 40);
    ctrl.SetBackColor(0x00C000);
    ctrl.SetBackColorOn(0x0000C0);  // red face when pressed, bevel 0x0000FF
    ctrl.SetBorderColorOn(0x404040);
    ctrl.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&ctrl));
    QSignalSpy clicks(&ctrl, &CLumox12Ctrl::Click);

    QTest::mousePress(&ctrl, Qt::LeftButton, {}, QPoint(40, 20));
    EXPECT_TRUE(ctrl.IsPressed());
    ExpectSamples(Shot(ctrl), {
                                  {1, 1, 0x404040},    // the On border
                                  {6, 20, 0x000000},   // the sunk top-left shadow
                                  {10, 20, 0x0000FF},  // inner bevel
                                  {40, 20, 0x0000C0},  // band 1 in the On colour
                                  {40, 35, 0x000000},  // the line under the face
                                  {75, 20, 0x000000},  // and right of it
                              });
    EXPECT_EQ(clicks.count(), 0);

    QTest::mouseRelease(&ctrl, Qt::LeftButton, {}, QPoint(40, 20));
    EXPECT_FALSE(ctrl.IsPressed());
    EXPECT_EQ(clicks.count(), 1);
    ExpectSamples(Shot(ctrl), {{1, 1, 0x808080}, {6, 20, 0x00FF00}, {40, 20, 0x00C000}});
}

TEST(CLumox12CtrlPixelTest, SliderLook) {
    CLumox12Ctrl ctrl;
    ctrl.SetAction(3);
    ctrl.SetSize(160, 40);
    ctrl.SetBackColor(0xC0C000);  // bevel 0xFFFF00, groove 0x808000
    const QImage image = Shot(ctrl);
    ExpectSamples(image, {
                             {0, 0, 0x808080},  // border
                             {159, 39, 0x808080},
                             {3, 20, 0xC0C0C0},    // light grey left
                             {80, 3, 0xC0C0C0},    // and top
                             {156, 20, 0x000000},  // black right
                             {80, 36, 0x000000},   // and bottom
                             {20, 10, 0xC0C000},   // face
                             {30, 19, 0x808000},   // groove, dark half
                             {30, 20, 0xFFFF00},   // groove, light half
                             {80, 20, 0xC0C000},   // knob face
                             {74, 20, 0xFFFF00},   // knob bevel
                             {86, 20, 0x000000},   // knob shadow
                             {80, 28, 0x000000},
                         });
}

TEST(CLumox12CtrlPixelTest, ReleaseOutsideGivesNoClickAndOtherButtonsNeither) {
    CLumox12Ctrl ctrl;
    ctrl.SetSize(80, 40);
    ctrl.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&ctrl));
    QSignalSpy clicks(&ctrl, &CLumox12Ctrl::Click);

    QTest::mousePress(&ctrl, Qt::LeftButton, {}, QPoint(40, 20));
    QTest::mouseRelease(&ctrl, Qt::LeftButton, {}, QPoint(120, 20));
    EXPECT_FALSE(ctrl.IsPressed());
    EXPECT_EQ(clicks.count(), 0);

    QTest::mouseClick(&ctrl, Qt::RightButton, {}, QPoint(40, 20));
    EXPECT_FALSE(ctrl.IsPressed());
    EXPECT_EQ(clicks.count(), 0);

    // Disabled while held, the press is given up: no pressed look, no Click.
    QTest::mousePress(&ctrl, Qt::LeftButton, {}, QPoint(40, 20));
    ctrl.SetEnabled(false);
    EXPECT_FALSE(ctrl.IsPressed());
    ctrl.SetEnabled(true);
    QTest::mouseRelease(&ctrl, Qt::LeftButton, {}, QPoint(40, 20));
    EXPECT_EQ(clicks.count(), 0);

    // A disabled control takes no press.
    ctrl.SetEnabled(false);
    QTest::mouseClick(&ctrl, Qt::LeftButton, {}, QPoint(40, 20));
    EXPECT_FALSE(ctrl.IsPressed());
    EXPECT_EQ(clicks.count(), 0);
}

}  // namespace
