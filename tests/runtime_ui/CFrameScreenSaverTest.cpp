#include "runtime/ui/CFrameScreenSaver.h"

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QCursor>
#include <QMouseEvent>
#include <QTest>

#include "drawing/ScreenPalette.h"
#include "model/NotificationIds.h"
#include "model/RuntimeServices.h"
#include "model/cards/CPicInfo.h"
#include "runtime/core/app/CPositionRuntime.h"
#include "runtime/core/app/CPositionState.h"
#include "runtime/core/cards/CCardTable.h"
#include "runtime/ui/CDimmerDlg.h"
#include "tests/support/CPositionRuntimeGuard.h"
#include "tests/support/CardTableTestUtil.h"

namespace {

// A screen view that keeps the presses and releases it hears.
class CSaverTestView : public QWidget {
public:
    using QWidget::QWidget;
    std::vector<std::string> heard;

protected:
    void mousePressEvent(QMouseEvent* event) override { Note("press", *event); }
    void mouseReleaseEvent(QMouseEvent* event) override { Note("release", *event); }

private:
    void Note(const char* what, const QMouseEvent& event) {
        const QPoint at = event.position().toPoint();
        heard.push_back(std::string(what) + " " + std::to_string(at.x()) + "," + std::to_string(at.y()));
    }
};

// The frame's command road: what is posted is kept, and the dimmer's input
// handed to the saver as the frame's dispatcher would.
class CSaverCommandLog : public CNotificationHost {
public:
    std::vector<std::string> posts;
    CFrameScreenSaver* saver = nullptr;
    void PostNotification(uint32_t id, intptr_t param) override {
        posts.push_back(std::to_string(id) + ":" + std::to_string(param));
        if (saver != nullptr && id >= NotifyId::Click && id <= NotifyId::RightClick) {
            saver->OnInput(id, param);
        }
    }
};

class CFrameScreenSaverTest : public testing::Test {
protected:
    CFrameScreenSaverTest() {
        frame.setGeometry(QGuiApplication::primaryScreen()->geometry());
        view = new CSaverTestView(&frame);
        view->setGeometry(100, 50, 400, 300);
        frame.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&frame));
        QCursor::setPos(frame.screen(), frame.geometry().center());
        log.saver = &saver;
    }

    static void Tick(int tenths) {
        for (int i = 0; i < tenths; ++i) {
            ThePositionRuntime().TimedObjList().TickAll();
        }
    }
    // The screen dims after its minute.
    void Dim() {
        Tick(600);
        ASSERT_TRUE(saver.Saver().IsOn());
        ASSERT_NE(saver.Dimmer(), nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(saver.Dimmer()));
    }

    CPositionRuntimeGuard runtime;
    QWidget frame;
    CSaverTestView* view = nullptr;
    CSaverCommandLog log;
    CFrameScreenSaver saver{log, frame, [this]() -> QWidget* { return view; }};
};

TEST_F(CFrameScreenSaverTest, AClickOnTheDimmedScreenWakesItAndReachesTheViewUnderIt) {
    saver.Saver().SetUp(true, 1, 1, 2);
    ASSERT_NE(saver.Dimmer(), nullptr);
    EXPECT_EQ(saver.Dimmer()->Alpha(), 165);
    Dim();
    CDimmerDlg& dimmer = *saver.Dimmer();
    EXPECT_TRUE(dimmer.isVisible());

    QTest::mousePress(&dimmer, Qt::LeftButton, {}, QPoint(300, 200));
    EXPECT_FALSE(saver.Saver().IsOn());
    EXPECT_FALSE(dimmer.isVisible());
    QCoreApplication::sendPostedEvents();
    const QPoint at = view->mapFromGlobal(QPoint(300, 200));
    const std::string where = std::to_string(at.x()) + "," + std::to_string(at.y());
    EXPECT_EQ(view->heard, std::vector<std::string>{"press " + where});
    // The release lands on the dimmer still: the view hears it all the same.
    QTest::mouseRelease(&dimmer, Qt::LeftButton, {}, QPoint(300, 200));
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(view->heard, (std::vector<std::string>{"press " + where, "release " + where}));

    // Counting starts again from the whole idle time.
    Tick(599);
    EXPECT_FALSE(saver.Saver().IsOn());
    Tick(1);
    EXPECT_TRUE(saver.Saver().IsOn());
}

// On a palette display the screens dim by the night palette of the
// position's level, with no dimmer window, and a touch brings the day back.
TEST_F(CFrameScreenSaverTest, APaletteDisplayDimsByTheNightPaletteOfItsLevel) {
    CScreenPalettes palettes;
    palettes.InitScreenPalette(CDisplayCaps::Palette256());
    const CScreenPaletteScope scope(palettes);
    const CPalette* day = CurrentScreenPalette();
    ASSERT_NE(day, nullptr);

    saver.Saver().SetUp(true, 1, 1, 3);
    EXPECT_EQ(saver.Dimmer(), nullptr);
    Tick(600);
    ASSERT_TRUE(saver.Saver().IsOn());
    const CPalette* night = CurrentScreenPalette();
    ASSERT_NE(night, day);
    // Level 3: white becomes (51, 51, 51).
    EXPECT_EQ(night->Entry(255).red, 51);
    EXPECT_EQ(night->Entry(255).green, 51);
    EXPECT_EQ(night->Entry(255).blue, 51);

    saver.Reset();
    EXPECT_FALSE(saver.Saver().IsOn());
    EXPECT_EQ(CurrentScreenPalette(), day);
}

TEST_F(CFrameScreenSaverTest, ARightClickTalksUntilItsButtonIsLetGoAnywhere) {
    AddCardDefinition<CPicInfo>("Console", 1, 2)->m_podInfo.m_nRightMouse = 1;
    TheCardTable().BuildCardTable(&TheCardTable());
    ThePositionState().SetOwnAddress(0x0012);
    ASSERT_NE(ThePositionState().GetOwnPicInfo(), nullptr);
    saver.Saver().SetUp(true, 1, 1, 1);
    Dim();

    QTest::mousePress(saver.Dimmer(), Qt::RightButton, {}, QPoint(10, 10));
    EXPECT_FALSE(saver.Saver().IsOn());
    EXPECT_EQ(log.posts.back(), "32805:1");
    // The dimmer has gone: the button comes up over the view.
    QTest::mouseRelease(view, Qt::RightButton, {}, QPoint(5, 5));
    EXPECT_EQ(log.posts.back(), "32805:0");
    EXPECT_EQ(std::count(log.posts.begin(), log.posts.end(), "32805:0"), 1);

    // A right click while awake is no talk; nor on a position without
    // push to talk.
    log.posts.clear();
    saver.OnInput(NotifyId::RightClick, 0);
    ThePositionState().GetOwnPicInfo()->m_nRightMouse = 0;
    Dim();
    QTest::mouseClick(saver.Dimmer(), Qt::RightButton, {}, QPoint(10, 10));
    EXPECT_EQ(log.posts, std::vector<std::string>{"32928:" + std::to_string(10 * 65536 + 10)});
    EXPECT_FALSE(saver.Saver().IsOn());
}

TEST_F(CFrameScreenSaverTest, WithoutTheUserInTheWindowTheScreenStaysLit) {
    saver.Saver().SetUp(true, 1, 1, 1);
    QCursor::setPos(frame.screen(), frame.geometry().bottomRight() + QPoint(50, 50));
    frame.resize(200, 200);
    Tick(600);
    EXPECT_FALSE(saver.Saver().IsOn());
    EXPECT_FALSE(saver.Dimmer()->isVisible());
}

}  // namespace
