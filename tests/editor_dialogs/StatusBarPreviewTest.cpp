/*
 * Checks the status bar preview by the texts of its cells and by the colours of rendered pixels.
 * The preview takes its width from a profile and the time from a clock the test supplies, and Tick
 * is called by hand, so no real time has to pass. Setup and a first rendering come before cells
 * are looked at, since the rendering brings about the layout. The last test covers the picture
 * button by itself.
 */
#include <ctime>

#include <gtest/gtest.h>
#include <QGuiApplication>
#include <QImage>
#include <QScreen>

#include "editor/shell/preview/CStatusBarPreview.h"
#include "platform/CProfile.h"
#include "tests/editor_dialogs/DialogTestUtil.h"
#include "widgets/CBarMeter.h"
#include "widgets/CPictureButton.h"

namespace {

// Starts from magenta, a colour no check expects, so a pixel the widget leaves unpainted cannot
// pass for a painted one.
QImage Render(QWidget* widget) {
    QImage image(widget->size(), QImage::Format_RGB32);
    image.fill(Qt::magenta);
    widget->render(&image);
    return image;
}

class StatusBarPreview : public CDialogRootTest {
protected:
    // Without `half` nothing is written and `width` is ignored, which leaves the preview to its
    // default.
    CProfile Profile(bool half, int width) {
        CProfile profile(m_root / "kelvowin.ini");
        if (half) {
            profile.WriteInt("zqtrun", "halfscreen", 1);
            profile.WriteInt("zqtrun", "width", width);
        }
        return profile;
    }
    // A preview set up and laid out, its clock at `m_now`.
    void Build(CStatusBarPreview& preview) {
        // The lambda reads m_now at each call, so moving m_now later in a test moves the preview's
        // clock.
        preview.SetClock([this] { return m_now; });
        preview.resize(preview.width(), preview.height());
        ASSERT_TRUE(preview.Setup());
        Render(&preview);
        ASSERT_TRUE(preview.IsLaidOut());
    }

    std::time_t m_now = 984560700;  // a Wednesday
};

}  // namespace

TEST_F(StatusBarPreview, TakesItsWidthFromTheProfile) {
    CStatusBarPreview half(Profile(true, 800), nullptr);
    EXPECT_EQ(half.width(), 800);
    ASSERT_TRUE(half.Setup());
    EXPECT_EQ(half.width(), 800);

    CStatusBarPreview plain(Profile(false, 0), nullptr);
    // Without the half screen setting the preview is as wide as the primary screen.
    EXPECT_EQ(plain.width(), QGuiApplication::primaryScreen()->geometry().width());
}

TEST_F(StatusBarPreview, TheClockRunsEachTenthTickAndTheDateChangesOnlyWithTheDay) {
    CStatusBarPreview preview(Profile(true, 900), nullptr);
    Build(preview);
    // The very first tick already fills in both time and date.
    preview.Tick();
    EXPECT_EQ(preview.Cell(CStatusBarPreview::kClock).m_strText, QStringLiteral("09:05:00"));
    EXPECT_EQ(preview.Cell(CStatusBarPreview::kDate).m_strText, QStringLiteral("Wednesday, 03/14/01"));
    m_now += 1;
    // Nine more ticks leave the clock as it was although the time has moved on; the tenth after
    // the last refresh takes it over, so refreshes fall on ticks 1, 11 and 21.
    for (int i = 0; i < 9; ++i) {
        preview.Tick();
    }
    EXPECT_EQ(preview.Cell(CStatusBarPreview::kClock).m_strText, QStringLiteral("09:05:00"));
    preview.Tick();
    EXPECT_EQ(preview.Cell(CStatusBarPreview::kClock).m_strText, QStringLiteral("09:05:01"));
    m_now += 86400;
    for (int i = 0; i < 10; ++i) {
        preview.Tick();
    }
    EXPECT_EQ(preview.Cell(CStatusBarPreview::kDate).m_strText, QStringLiteral("Thursday, 03/15/01"));
}

TEST_F(StatusBarPreview, IndicatorsAreGreyAndTheMeterLightsItsFirstCellGreen) {
    CStatusBarPreview preview(Profile(true, 1000), nullptr);
    Build(preview);
    for (int cell : {CStatusBarPreview::kTalkDelay, CStatusBarPreview::kTransmit, CStatusBarPreview::kPhoneOn,
                     CStatusBarPreview::kAllMute}) {
        EXPECT_EQ(preview.Cell(cell).m_bEnabled, 0);
    }
    auto* transmit = Control<QWidget>(&preview, "8045");
    const QImage indicator = Render(transmit);
    // A pixel near the corner shows the background, clear of the caption.
    EXPECT_EQ(indicator.pixel(1, 1), qRgb(0xC0, 0xC0, 0xC0));
    EXPECT_EQ(preview.Cell(CStatusBarPreview::kTransmit).m_strText, QStringLiteral("Transmit"));

    preview.Tick();
    CBarMeter* meter = preview.Meter();
    ASSERT_NE(meter, nullptr);
    EXPECT_EQ(meter->GetPosition(), 0);
    const QImage lit = Render(&meter->Button());
    // Position 0 still lights the first cell: it is green, while the next one keeps the unlit
    // cyan.
    EXPECT_EQ(lit.pixel(meter->Cell(0).m_rect.center()), qRgb(0x00, 0xFF, 0x00));
    EXPECT_EQ(lit.pixel(meter->Cell(1).m_rect.center()), qRgb(0x00, 0xFF, 0xFF));
}

TEST(PictureButton, WithoutABitmapItDrawsWhiteAndFramesWhenAsked) {
    CPictureButton button;
    button.resize(20, 10);
    EXPECT_EQ(Render(&button).pixel(5, 5), qRgb(0xFF, 0xFF, 0xFF));
    button.SetFrame(true);
    const QImage framed = Render(&button);
    // The frame is black along the edge and leaves the inside white.
    EXPECT_EQ(framed.pixel(0, 0), qRgb(0, 0, 0));
    EXPECT_EQ(framed.pixel(5, 5), qRgb(0xFF, 0xFF, 0xFF));
    // 1:1 from the corner: where a small bitmap ends the button is white.
    CPictureButton big;
    big.resize(400, 200);
    big.SetStretch(false);
    ASSERT_TRUE(big.LoadNamedBitmap(QStringLiteral("AlarmBellGreen"), false));
    // The last pixel of a button made much larger than its bitmap; it is white because the bitmap
    // is not stretched.
    EXPECT_EQ(Render(&big).pixel(399, 199), qRgb(0xFF, 0xFF, 0xFF));
}
