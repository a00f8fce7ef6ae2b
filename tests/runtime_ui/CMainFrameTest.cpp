/*
 * Checks the main window with no application attached: its bars and geometry, the commands it
 * turns into bar text, packets, dialogs and key notifications, and its way out. Tests that need a
 * profile or cards prepare them before they first call Frame(), which builds the window. Posted
 * notifications wait until the event queue is run, while OnCommand acts at once. Results are read
 * from the widgets, from the packets captured in m_tx, or from recording hosts that stand in for
 * the keys and the dispatcher's targets. Hosts installed by hand are removed again before the test
 * ends, as they are locals or belong to the frame.
 */
#include "runtime/diag/CErrorLogHost.h"
#include "runtime/ui/CFrameCommandHandlers.h"
#include "runtime/ui/CMainFrame.h"

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <memory>
#include <optional>
#include <vector>

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QTest>

#include "model/NotificationIds.h"
#include "model/cards/CPicInfo.h"
#include "model/cards/CQtiInfo.h"
#include "model/cards/CTrcInfo.h"
#include "platform/CMessageBox.h"
#include "runtime/core/app/CPositionRuntime.h"
#include "runtime/core/app/CPositionState.h"
#include "runtime/core/cards/CPhoneLine.h"
#include "runtime/core/cards/CRtLocalCicInfo.h"
#include "runtime/core/cards/CRtPicInfo.h"
#include "runtime/core/cards/CRtTrcInfo.h"
#include "runtime/core/serial/CSerialPortTable.h"
#include "runtime/keys/core/CCaptionStatusStack.h"
#include "runtime/keys/core/CMainFrameHost.h"
#include "runtime/keys/core/CSustainTimerTarget.h"
#include "runtime/keys/core/OperatorMessages.h"
#include "runtime/ui/CChildFrameArea.h"
#include "runtime/ui/CDimmerDlg.h"
#include "runtime/ui/CFrameRecorder.h"
#include "runtime/ui/CFrameScreenSaver.h"
#include "runtime/ui/CMainStatusBar.h"
#include "runtime/ui/CPositionNotRespondingDlg.h"
#include "runtime/ui/CPositionStartUpServices.h"
#include "runtime/ui/dialogs/CTouchKeyboardDlg.h"
#include "tests/runtime_core_serial/CPtyPair.h"
#include "tests/runtime_ui/DialogTestUtil.h"
#include "tests/runtime_ui/StatusBarTestUtil.h"
#include "tests/support/CCapturingTxThread.h"
#include "tests/support/CClockGuard.h"
#include "tests/support/CPositionRuntimeGuard.h"
#include "tests/support/CRecordingDispatchFrameHost.h"
#include "tests/support/CRecordingKeyHost.h"
#include "tests/support/CRootFolderGuard.h"
#include "tests/support/CTempDir.h"
#include "tests/support/CardPacketBuilder.h"
#include "tests/support/CardTableTestUtil.h"
#include "tests/support/ScriptedMessageBoxes.h"

namespace {

using Bytes = std::vector<uint8_t>;

// A fresh root without "kelvont.ini", fresh runtime globals, the position at
// 0x0012 and every packet the main thread sends captured.
class CMainFrameTest : public testing::Test {
protected:
    // The own address shows up as 00 12 in the packets compared below and makes card 0x12 the
    // position's own. The relays start at 0 so that a relay packet shows just what the test
    // switched.
    CMainFrameTest() {
        ThePositionState().SetOwnAddress(0x0012);
        ThePositionRuntime().LocalCicInfo().LocalIo().SetRelays(0);
    }

    // Handles what was posted to the frame.
    static void Deliver() { QCoreApplication::sendPostedEvents(); }
    // Runs the queue once after posting. A handler may post a further command, which is why some
    // tests call Deliver again.
    void Post(uint32_t id) {
        Frame().Commands().PostNotification(id, 0);
        Deliver();
    }
    // Replaces the whole file, so settings of an earlier call do not linger. Call it before
    // Frame(), as the window under test has to find the profile when it is built.
    void WriteProfile(const char* text) {
        std::filesystem::create_directories(m_root / "WINDOWS");
        std::ofstream(m_root / "WINDOWS" / "kelvont.ini") << text;
    }
    // The window is built on first use and not in the fixture's constructor, which leaves a test
    // time to prepare the profile, the cards and the position. After m_frame.reset() the next call
    // builds a new one; references to the old window are then dead.
    CMainFrame& Frame() {
        if (!m_frame) {
            m_frame = std::make_unique<CMainFrame>();
        }
        return *m_frame;
    }
    // The screen differs from machine to machine, so expected rectangles are worked out from its
    // real size.
    static QSize Screen() { return QGuiApplication::primaryScreen()->size(); }

    // The order matters at the end: members are destroyed in reverse, so the frame goes first,
    // while the packet capture, the runtime globals and the root folder it may still use are
    // there.
    CTempDir m_root;
    CRootFolderGuard m_rootGuard{m_root.Path()};
    CPositionRuntimeGuard m_globals;
    CCapturingTxThread m_tx;
    std::unique_ptr<CMainFrame> m_frame;
};

// Each bar is looked up by its id and compared with what the frame's getter returns, so both ways
// must lead to the same widget.
TEST_F(CMainFrameTest, WindowHoldsTheBarsAndTheScreenContainerByTheirIds) {
    CMainFrame& frame = Frame();
    const auto windows = QApplication::topLevelWidgets();
    EXPECT_TRUE(std::any_of(windows.begin(), windows.end(),
                            [](QWidget* w) { return w->objectName() == QLatin1String("CMainFrame"); }));
    EXPECT_TRUE(frame.windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_TRUE(frame.windowFlags().testFlag(Qt::WindowStaysOnTopHint));

    auto& caption = Control<CMainStatusBar>(frame, "32782");
    EXPECT_EQ(&caption, frame.GetCaptionBar());
    EXPECT_TRUE(caption.isHidden());  // until the start-up shows it
    frame.ShowCaptionBar();
    EXPECT_FALSE(caption.isHidden());
    EXPECT_TRUE(caption.IsCreated());

    auto& bottom = Control<QStatusBar>(frame, "59393");
    EXPECT_EQ(&bottom, frame.statusBar());
    // An unused pane holds one space and not an empty text; the role and Demo Mode panes go back
    // to the same space when they have nothing to say.
    for (const char* pane : {"61446", "61447"}) {
        auto& label = Control<QLabel>(bottom, pane);
        EXPECT_EQ(label.width(), 100) << pane;
        EXPECT_EQ(label.text(), QStringLiteral(" ")) << pane;
    }
    frame.SetMessageText("BRAVO");
    EXPECT_EQ(frame.GetMessageText(), "BRAVO");

    auto& area = Control<CChildFrameArea>(frame, "59648");
    EXPECT_EQ(&area, frame.GetChildFrameArea());
    EXPECT_TRUE(area.Frames().isEmpty());
}

TEST_F(CMainFrameTest, WindowTakesItsAreaFromTheProfile) {
    struct SCase {
        const char* profile;  // null: no "kelvont.ini"
        QRect expected;
        bool onTop;
    };
    const QSize screen = Screen();
    // With no height given, or a height of 0, the window takes the full width and the upper half
    // of the screen: 1280 by 1024 gives 1280 by 512. A height of 300 and a width of 640 are taken
    // as they stand, and halfscreen=0 takes the whole screen.
    const SCase cases[] = {
        {nullptr, QRect(0, 0, screen.width(), screen.height() / 2), true},
        {"[zqtrun]\nzqtheight=0\n", QRect(0, 0, screen.width(), screen.height() / 2), true},
        {"[zqtrun]\nzqtheight=300\nwidth=640\n[screen]\nalwaysontop=0\n", QRect(0, 0, 640, 300), false},
        {"[zqtrun]\nhalfscreen=0\n", QRect(QPoint(0, 0), screen), true},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.profile != nullptr ? c.profile : "no profile");
        // The folder goes in every round, since the row with a null profile needs the file to be
        // missing and not just empty.
        std::filesystem::remove_all(m_root / "WINDOWS");
        if (c.profile != nullptr) {
            WriteProfile(c.profile);
        }
        // A new window is needed for each row, built after the profile is in place; the one from
        // the row before was set up from other settings.
        m_frame.reset();
        CMainFrame& frame = Frame();
        frame.ShowMaximized();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
        // The window system may apply the geometry some time after the window is exposed, hence
        // the wait of up to two seconds.
        EXPECT_TRUE(QTest::qWaitFor([&] { return frame.geometry() == c.expected; }, 2000))
            << frame.geometry().x() << "," << frame.geometry().y() << " " << frame.width() << "x"
            << frame.height();
        EXPECT_EQ(frame.windowFlags().testFlag(Qt::WindowStaysOnTopHint), c.onTop);
        // The screen area lies between the two bars, within the window.
        const QRect area = frame.GetScreenArea();
        EXPECT_EQ(area.top(), frame.GetCaptionBar()->height());
        // The lower edge is taken as y plus height because QRect::bottom() is one less. In a
        // window 300 high with a bottom bar of 20, the area has to end at 280.
        EXPECT_EQ(area.y() + area.height(), c.expected.height() - frame.GetBottomBar()->height());
        EXPECT_EQ(area.width(), c.expected.width());
    }
}

TEST_F(CMainFrameTest, PicMessageShowsAtItsPlaceAndGoesAgain) {
    Post(NotifyId::ID_DISPLAY_PIC_MESAGE);
    // The notice is shown and hidden but not made anew, so this pointer stays good through the
    // second display further down.
    CPositionNotRespondingDlg* notice = Frame().GetPicMessageDialog();
    ASSERT_NE(notice, nullptr);
    EXPECT_TRUE(notice->isVisible());
    EXPECT_EQ(notice->pos(), QPoint(200, 200));

    Post(NotifyId::ID_DESTROY_PIC_MESSAGE);
    EXPECT_FALSE(notice->isVisible());

    // Its Demo Mode button: the notice goes, the position is in Demo Mode
    // and the bottom bar says so.
    Post(NotifyId::ID_DISPLAY_PIC_MESAGE);
    QTest::mouseClick(&Control<QPushButton>(*notice, "1005"), Qt::LeftButton);
    // The first round runs what the click posted, the second whatever handling that may have
    // posted in turn.
    Deliver();
    Deliver();
    EXPECT_FALSE(notice->isVisible());
    EXPECT_EQ(ThePositionState().GetState(), PS_DEMO_MODE);
    EXPECT_EQ(Frame().GetPaneText(61447), QStringLiteral("Demo Mode"));
}

// The caption bar and the PIC notice hold the frame's poster: they go while
// the frame is still whole, so what they post as they go is dropped by a
// living poster.
TEST_F(CMainFrameTest, CaptionBarAndPicNoticeGoBeforeThePosterTheyHold) {
    CMainFrame& frame = Frame();
    // This reference is used while the frame is being destroyed, so posting through it is valid
    // just as long as the poster outlives both children.
    CNotificationHost& commands = frame.Commands();
    const QObject* whole = &frame;
    std::vector<QString> goneWhileWhole;
    for (QObject* child :
         {static_cast<QObject*>(frame.GetCaptionBar()), static_cast<QObject*>(frame.GetPicMessageDialog())}) {
        ASSERT_NE(child, nullptr);
        // The destroyed signal comes from QObject's own destructor, when the child is no longer of
        // its class. The name is therefore copied when the connection is made and not asked for
        // later.
        QObject::connect(child, &QObject::destroyed, [&, name = child->objectName()] {
            // Once the frame's own destructor is done only its Qt bases are
            // left, and it is no CMainFrame any more.
            if (dynamic_cast<const CMainFrame*>(whole) != nullptr) {
                goneWhileWhole.push_back(name);
            }
            commands.PostNotification(NotifyId::Exit, 0);
        });
    }
    m_frame.reset();
    // Children left to the Qt base class would be deleted after the frame's own destructor, the
    // cast would give null, and the count would be 0 instead of 2.
    EXPECT_EQ(goneWhileWhole.size(), 2U);
}

TEST_F(CMainFrameTest, BottomBarShowsTheRoleAndDemoMode) {
    struct SCase {
        int state;
        bool scp;
        int scpActive;
        bool temporaryScp;
        const char* role;
        const char* demo;
    };
    // The active flag decides between the two SCP texts, a temporary SCP has a text of its own,
    // and without either role the pane stays a space. Demo Mode has its own pane and does not
    // depend on the role.
    const SCase cases[] = {
        {PS_RUNNING, true, 1, false, "SCP Active", " "},
        {PS_RUNNING, true, 0, false, "SCP Inactive", " "},
        {PS_RUNNING, false, 0, true, "TSCP", " "},
        {PS_DEMO_MODE, false, 0, false, " ", "Demo Mode"},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.role);
        CPositionState& position = ThePositionState();
        // The rows share one position object. Without clearing both roles, the SCP of the second
        // row would still be set in the third, which expects TSCP.
        position.ClearScp();
        position.ClearTemporaryScp();
        if (c.scp) {
            position.SetScp();
        }
        if (c.temporaryScp) {
            position.SetTemporaryScp();
        }
        position.m_nScpActive = c.scpActive;
        position.SetState(c.state);
        Post(32841);
        EXPECT_EQ(Frame().GetPaneText(61446), QLatin1String(c.role));
        EXPECT_EQ(Frame().GetPaneText(61447), QLatin1String(c.demo));
    }
}

TEST_F(CMainFrameTest, AlarmsDriveTheCaptionBellAndTheRelay) {
    CQelMap source;
    // The relay settings are read from the card at the position's own address, 0x12, so the
    // definition has to carry them before the card table is built.
    CPicInfo* own = AddCardDefinition<CPicInfo>("POS 1", 1, 2, source);
    own->m_podInfo.m_nErrorRelayEnable = 1;
    own->m_podInfo.m_nErrorRelay = 12;
    TheCardTable().BuildCardTable(&source);
    CMainFrame& frame = Frame();
    frame.ShowCaptionBar();
    CMainStatusBar& bar = *frame.GetCaptionBar();
    // Relay 12 shows as 0x40 in the last byte; the packet that switches it off is the same but for
    // 0x00 there.
    const Bytes relayOn{0xFF, 0xFE, 0x00, 0x12, 0x50, 0x00, 0x02, 0x00, 0x40};
    const Bytes relayOff{0xFF, 0xFE, 0x00, 0x12, 0x50, 0x00, 0x02, 0x00, 0x00};
    const Bytes silenced{0x80, 0x00, 0x00, 0x12, 0xE2, 0x00, 0x00};

    // Three errors in a row count two; each switches the relay on.
    for (int i = 0; i < 3; ++i) {
        Post(NotifyId::ErrorAlarmEnabled);
    }
    EXPECT_EQ(bar.GetAlarmBellState(), CMainStatusBar::BellRed);
    EXPECT_EQ(bar.GetErrorAlarmCount(), 2U);
    EXPECT_EQ(m_tx.m_packets, (std::vector<Bytes>{relayOn, relayOn, relayOn}));

    // The bell button crosses the red bell and tells the other positions;
    // uncrossing tells nobody.
    m_tx.m_packets.clear();
    QTest::mouseClick(&Control<QAbstractButton>(bar, "32772"), Qt::LeftButton);
    Deliver();
    EXPECT_EQ(bar.GetAlarmBellState(), CMainStatusBar::BellRedCrossed);
    // Posting the button's id does the same as the click. Here it finds the bell crossed and turns
    // it back to plain red, and the one packet checked below is still that of the click.
    Post(NotifyId::IDC_ALARM_BUTTON);
    EXPECT_EQ(bar.GetAlarmBellState(), CMainStatusBar::BellRed);
    EXPECT_EQ(m_tx.m_packets, (std::vector<Bytes>{silenced}));

    m_tx.m_packets.clear();
    // One clearing ends the alarm however many errors came before: the count drops to 0 and a
    // single packet switches the relay off, although three had switched it on.
    Post(NotifyId::NoErrorAlarmEnabled);
    EXPECT_EQ(bar.GetAlarmBellState(), CMainStatusBar::BellGreen);
    EXPECT_EQ(bar.GetErrorAlarmCount(), 0U);
    EXPECT_EQ(m_tx.m_packets, (std::vector<Bytes>{relayOff}));

    // In Demo Mode the relay stays as it is.
    m_tx.m_packets.clear();
    ThePositionState().SetState(PS_DEMO_MODE);
    Post(NotifyId::ErrorAlarmEnabled);
    // Demo Mode holds back the packet only; the bell on the screen still follows the alarm.
    EXPECT_EQ(bar.GetAlarmBellState(), CMainStatusBar::BellRed);
    EXPECT_TRUE(m_tx.m_packets.empty());
}

TEST_F(CMainFrameTest, DraggedPopupStopsAtTheAreaAndLandsWithinTheLimits) {
    CMainFrame& frame = Frame();
    frame.ShowMaximized();
    frame.ShowCaptionBar();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
    CChildFrameArea& area = *frame.GetChildFrameArea();
    // The area is the parent and therefore owns the pop-up, so nothing here deletes it.
    auto* popup = new QWidget(&area);
    popup->setGeometry(200, 100, 120, 80);
    popup->show();
    // The pop-up's geometry counts from the screen area, but presses and the drag rectangle count
    // from the main window, so positions are mapped before they are compared.
    const QPoint topLeft = popup->mapTo(&frame, QPoint(0, 0));

    // Sends the event straight to the frame, with the left button held during a move and no button
    // left down on a release, as a real mouse reports it.
    auto send = [&frame](QEvent::Type type, QPoint point) {
        QMouseEvent event(type, point, frame.mapToGlobal(point), Qt::LeftButton,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&frame, &event);
    };
    const QPoint press = topLeft + QPoint(10, 5);
    frame.BeginPopupDrag(popup, press);
    ASSERT_TRUE(frame.IsDragging());
    EXPECT_EQ(frame.GetDragRect(), QRect(topLeft, QSize(120, 80)));
    frame.BeginPopupDrag(popup, press);  // a second press starts nothing new

    // Far to the left and up: the outline keeps its right edge on the
    // area's left edge and its top on the area's top.
    send(QEvent::MouseMove, press - QPoint(1000, 1000));
    const QRect screenArea = frame.GetScreenArea();
    // For an area starting at x 0 and a pop-up 120 wide the outline stops at x -120, wholly out to
    // the left. Upwards it may not leave the area at all.
    EXPECT_EQ(frame.GetDragRect().x() + frame.GetDragRect().width(), screenArea.x());
    EXPECT_EQ(frame.GetDragRect().y(), screenArea.y());
    EXPECT_FALSE(area.DragOutline().isEmpty());

    // Released there, the frame lands 10 from the left and 50 from the top
    // of the main window.
    send(QEvent::MouseButtonRelease, press - QPoint(1000, 1000));
    EXPECT_FALSE(frame.IsDragging());
    EXPECT_TRUE(area.DragOutline().isEmpty());
    // The limits for landing are tighter than those for the outline: a pop-up dropped out of sight
    // comes back far enough to be seen and picked up again.
    EXPECT_EQ(popup->mapTo(&frame, QPoint(0, 0)), QPoint(10, 50));

    // Picked up and dropped without moving, it stays where it was: drags do
    // not creep.
    popup->move(200, 100);
    // The position is read again after the move, as the area's own offset within the window is
    // part of it.
    const QPoint before = popup->mapTo(&frame, QPoint(0, 0));
    frame.BeginPopupDrag(popup, before + QPoint(10, 5));
    send(QEvent::MouseButtonRelease, before + QPoint(10, 5));
    EXPECT_EQ(popup->mapTo(&frame, QPoint(0, 0)), before);

    // A move with the button already up (its release went elsewhere) ends
    // the drag there, and the mouse is free again.
    frame.BeginPopupDrag(popup, popup->mapTo(&frame, QPoint(5, 5)));
    // The empty set of held buttons is what gives a missed release away: a move during a real drag
    // would still carry the left button.
    QMouseEvent move(QEvent::MouseMove, QPointF(300, 200), frame.mapToGlobal(QPointF(300, 200)), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&frame, &move);
    EXPECT_FALSE(frame.IsDragging());
    EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
}

TEST_F(CMainFrameTest, PaneUpdatesReachTheCaptionBarAndTheTimerCountsThemDown) {
    struct CHandler : CSustainTimerTarget {
        void OnSustainTimer(int value) override { calls.push_back(value); }
        std::vector<int> calls;
    } handler;
    // The pane update is given the address of this pointer, not of the handler itself, so holder
    // has to stay in scope until the countdown is over.
    CSustainTimerTarget* holder = &handler;
    CClockGuard clock(1000);
    CMainFrame& frame = Frame();
    frame.ShowMaximized();
    frame.ShowCaptionBar();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
    CMainStatusBar& bar = *frame.GetCaptionBar();
    auto text = [&bar](int record) { return bar.GetTextRecord(record).m_text; };
    // The pane's rectangle counts from the caption bar while the pixel is read from the frame, so
    // the point is mapped first.
    auto background = [&](int record) {
        const QRect r = bar.GetTextRecord(record).m_rect;
        return Rgb(PixelAt(frame, bar.mapTo(&frame, QPoint(r.left() + 3, r.center().y()))));
    };
    // Moves the clock on by 100 ticks and fires the frame's timer, count times over. A minute and
    // a half of countdown thus passes without any real waiting.
    auto tenths = [&](int count) {
        for (int i = 0; i < count; ++i) {
            clock.AdvanceTicks(100);
            frame.OnUiTimer();
        }
    };

    frame.UpdateStatusBar(NotifyId::IDC_TRANSMIT, 3, 0);
    frame.UpdateStatusBar(NotifyId::IDC_PHONE_ON, 0, 2);
    // The value is in seconds, and 90 shows as 01:30. The timer below works in tenths, so ten
    // steps make up each second shown.
    frame.UpdateStatusBar(NotifyId::IDC_ALL_MUTE, 90, reinterpret_cast<intptr_t>(&holder));
    EXPECT_EQ(text(2), "Transmit Count  3");
    EXPECT_EQ(text(3), "Phone Dial");
    EXPECT_EQ(text(4), "All Mute 01:30");
    EXPECT_EQ(background(2), "#ff0000");
    EXPECT_EQ(background(3), "#0000ff");
    EXPECT_EQ(background(4), "#ffff00");

    // Nine tenths leave the shown second standing and the tenth one takes it away, from 01:30 to
    // 01:29.
    tenths(9);
    EXPECT_EQ(text(4), "All Mute 01:30");
    tenths(1);
    EXPECT_EQ(text(4), "All Mute 01:29");
    // A timer event half a second late catches up the tenths it missed.
    clock.AdvanceTicks(400);
    // The 400 ticks and the 100 of this step are five tenths taken in one timer call. Four more
    // make nine, still 01:29, and the next completes the second. Counting calls instead of time
    // would lose four tenths here.
    tenths(1);
    EXPECT_EQ(text(4), "All Mute 01:29");
    tenths(4);
    EXPECT_EQ(text(4), "All Mute 01:29");
    tenths(1);
    EXPECT_EQ(text(4), "All Mute 01:28");

    // At 01:28 there are 88 seconds left, or 880 tenths. At the end the time leaves the text, the
    // pane turns grey, and the handler is called a single time, with 0.
    tenths(88 * 10);
    EXPECT_EQ(text(4), "All Mute");
    EXPECT_EQ(background(4), "#c0c0c0");
    EXPECT_EQ(handler.calls, std::vector<int>{0});
}

// The timer follows a count of active alarms, not the last notification: two starts and one stop
// leave one alarm, so it keeps running until the second stop.
TEST_F(CMainFrameTest, InputAlarmTimerRunsWhileAnyInputAlarmIsActive) {
    CMainFrame& frame = Frame();
    EXPECT_FALSE(frame.Handlers().IsInputAlarmTimerRunning());
    Post(NotifyId::StartInputAlarm);
    Post(NotifyId::StartInputAlarm);
    Post(NotifyId::StopInputAlarm);
    EXPECT_TRUE(frame.Handlers().IsInputAlarmTimerRunning());
    Post(NotifyId::StopInputAlarm);
    EXPECT_FALSE(frame.Handlers().IsInputAlarmTimerRunning());
    // This is one stop more than there were starts. If it took the count to -1, the next start
    // would only bring it back to 0 and the timer would stay off.
    Post(NotifyId::StopInputAlarm);
    Post(NotifyId::StartInputAlarm);
    EXPECT_TRUE(frame.Handlers().IsInputAlarmTimerRunning());
}

TEST_F(CMainFrameTest, LostUsbModuleIsToldThenTheProgramExits) {
    auto messages = MakeScriptedMessageBoxHost();
    // The answer is set in advance because the box is put up, and has to be answered, while Post
    // is still delivering the command.
    messages->SetNextAnswer(IDOK);
    CMessageBox::Scope scope(messages);
    CMainFrame& frame = Frame();
    int exits = 0;
    frame.SetAppExitHandler([&exits] { ++exits; });
    // The exit follows the message as a step of its own, so two further rounds are run before the
    // result is read.
    Post(NotifyId::CamDisconnected);
    Deliver();
    Deliver();
    ASSERT_EQ(messages->Asked().size(), 1U);
    EXPECT_EQ(messages->Asked()[0].text, "CAM disconneced, application will exit!");
    EXPECT_TRUE(frame.IsShuttingDown());
    EXPECT_EQ(exits, 1);
}

TEST_F(CMainFrameTest, ErrorLogHostAnswersFromThePositionAndTheCards) {
    CQelMap source;
    AddCardDefinition<CPicInfo>("POS 1", 1, 2, source);
    // The two numbers after the name give the card's index: 1 and 3 make 0x13, and 1 and 2 make
    // 0x12, the position's own.
    AddCardDefinition<CPicInfo>("POS 2", 1, 3, source);
    TheCardTable().BuildCardTable(&source);
    auto* other = dynamic_cast<CRtPicInfo*>(TheCardTable().GetCard(0x13));
    ASSERT_NE(other, nullptr);
    CMainFrame& frame = Frame();
    CErrorLogHost& host = frame.ErrorLogHost();

    EXPECT_EQ(host.OwnCardIndex(), 0x12);
    const std::optional<CErrorLogHost::CardInfo> card = host.FindCard(0x13);
    ASSERT_TRUE(card.has_value());
    EXPECT_EQ(card->cardType, 2);
    EXPECT_EQ(card->name, "POS 2");
    // No card was defined at 0x44, and the host answers that with no value at all, not with an
    // empty card.
    EXPECT_FALSE(host.FindCard(0x44).has_value());
    EXPECT_FALSE(host.IsCamDevice());

    EXPECT_FALSE(host.IsPicReady(0x13));
    other->SetReady(1);
    EXPECT_TRUE(host.IsPicReady(0x13));
    // The ready flag is still set here. Card state 1 alone is enough to make the position count as
    // not ready.
    other->SetCardState(1);
    EXPECT_FALSE(host.IsPicReady(0x13));

    EXPECT_FALSE(host.IsRunning());
    EXPECT_FALSE(host.IsScpOrTemporaryScp());
    // The host object stays the same while the position changes, so its answers have to be worked
    // out on each call and not kept from when the frame was built.
    ThePositionState().SetState(PS_RUNNING);
    ThePositionState().SetTemporaryScp();
    EXPECT_TRUE(host.IsRunning());
    EXPECT_TRUE(host.IsScpOrTemporaryScp());
    EXPECT_TRUE(host.IsControllingPosition());
}

TEST_F(CMainFrameTest, AcceleratorsPostExitAndProgramMode) {
    CMainFrame& frame = Frame();
    for (const char* id : {"32791", "32793"}) {
        auto* action = frame.findChild<QAction*>(QLatin1String(id));
        ASSERT_NE(action, nullptr) << id;
        EXPECT_EQ(action->shortcut(),
                  QKeySequence(Qt::ALT | (std::string(id) == "32791" ? Qt::Key_X : Qt::Key_P)));
    }
    int exits = 0;
    frame.SetAppExitHandler([&exits] { ++exits; });
    // The action is triggered and not typed, which is why the shortcut is checked apart above.
    // Nothing is delivered by hand either: the pumping below must itself run the exit this posts.
    frame.findChild<QAction*>(QStringLiteral("32791"))->trigger();
    // Handled while the frame keeps the user interface alive.
    frame.PumpMessagesFor(150);
    EXPECT_TRUE(frame.IsShuttingDown());
    EXPECT_EQ(exits, 1);
}

TEST_F(CMainFrameTest, ExitOfTheActiveScpHandsTheRoleOn) {
    // Running as the active SCP: the exit hands the role to the other
    // ready position (136/4), or, with none, tells all positions (136/2).
    struct SCase {
        bool otherReady;
        Bytes packet;
    };
    // The first two bytes are the receiver, 0x0013 for the other position and 0x80 0x00 for all of
    // them; the next two are the sender. 0x88 is 136, and the second number sits three bits up in
    // the byte after it: 4 becomes 0x20 and 2 becomes 0x10.
    const SCase cases[] = {
        {true, {0x00, 0x13, 0x00, 0x12, 0x88, 0x20, 0x00}},
        {false, {0x80, 0x00, 0x00, 0x12, 0x88, 0x10, 0x00}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.otherReady);
        CQelMap source;
        AddCardDefinition<CPicInfo>("POS 1", 1, 2, source);
        AddCardDefinition<CPicInfo>("POS 2", 1, 3, source);
        TheCardTable().BuildCardTable(&source);
        dynamic_cast<CRtPicInfo&>(*TheCardTable().GetCard(0x13)).SetReady(c.otherReady ? 1 : 0);
        CPositionState& position = ThePositionState();
        position.SetState(PS_RUNNING);
        position.SetScp();
        position.m_nScpActive = 1;
        m_tx.m_packets.clear();
        // A frame that has shut down takes no second exit, so each row needs its own. The packets
        // are cleared just before, which leaves the exit's packet alone to be compared.
        m_frame.reset();
        CMainFrame& frame = Frame();
        frame.SetAppExitHandler([] {});
        Post(NotifyId::Exit);
        EXPECT_EQ(m_tx.m_packets, std::vector<Bytes>{c.packet});
        // The role counts as resigned in both rows, also when no other position was ready to take
        // it.
        EXPECT_TRUE(position.IsScpResigned());
    }
}

TEST_F(CMainFrameTest, ExitRunsOnceAndEndsTheApplication) {
    CMainFrame& frame = Frame();
    int exits = 0;
    // The handler counts the exit, and the test program itself runs on.
    frame.SetAppExitHandler([&exits] { ++exits; });
    Post(NotifyId::Exit);
    Deliver();
    EXPECT_TRUE(frame.IsShuttingDown());
    EXPECT_EQ(exits, 1);
    // On the way out already, the frame must let both commands pass without calling the exit
    // handler again.
    Post(NotifyId::Exit);
    Post(NotifyId::ProgramMode);
    Deliver();
    EXPECT_EQ(exits, 1);
}

}  // namespace

TEST_F(CMainFrameTest, WaitCursorIsShownOnceAndTakenAwayOnce) {
    CMainFrame& frame = Frame();
    CMainFrameHost& calls = frame.KeyHandlerCalls();
    calls.SetWaitCursor(true);
    // Qt keeps override cursors on a stack. If the second request pushed another one, the single
    // release below would uncover a wait cursor still set.
    calls.SetWaitCursor(true);
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    calls.SetWaitCursor(false);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    // A second release (a long press's key coming up) changes nothing.
    QGuiApplication::setOverrideCursor(Qt::CrossCursor);
    // The cross cursor is not the frame's. Restoring blindly would take it off the stack, so the
    // release has to know that the frame has none set.
    calls.SetWaitCursor(false);
    EXPECT_NE(QGuiApplication::overrideCursor(), nullptr);
    // The cursor stack belongs to the whole application, so the test takes its own cursor off
    // again.
    QGuiApplication::restoreOverrideCursor();
}

TEST_F(CMainFrameTest, KeyHandlersShowMessagesAndCaptionStatusThroughTheFrame) {
    CMainFrame& frame = Frame();
    // ShowOperatorMessage is not told which window to use; it reaches this frame through the host
    // installed here. The host belongs to the frame, so it has to be uninstalled before the frame
    // goes.
    InstallMainFrameHost(&frame.KeyHandlerCalls());
    ShowOperatorMessage(1102);
    EXPECT_EQ(frame.GetMessageText(), "Phone line is in use by another position");
    // Message number 0 is the way to clear the line: it leaves an empty text.
    ShowOperatorMessage(0);
    EXPECT_EQ(frame.GetMessageText(), "");

    // The caption bar's talk delay pane shows the stack's top text.
    frame.ShowCaptionBar();
    const CStatusText& pane = frame.GetCaptionBar()->GetTextRecord(1);
    CCaptionStatusStack& stack = CaptionStatusStack();
    stack.SetFccText("Fire Main");
    stack.SetFunctionStatus(CCaptionStatusStack::kFunctionFcc, 0, 1);
    // The call returns the text and also puts it in the pane. The time passed in shows neither now
    // nor once the function is off, when the result is empty.
    EXPECT_EQ(frame.FormatCaptionStatus("0:02"), "FCC: Fire Main");
    EXPECT_EQ(pane.m_text, "FCC: Fire Main");
    EXPECT_TRUE(pane.m_active);
    stack.SetFunctionStatus(CCaptionStatusStack::kFunctionFcc, 0, 0);
    EXPECT_EQ(frame.FormatCaptionStatus("0:02"), "");
    EXPECT_EQ(pane.m_text, "");
    EXPECT_FALSE(pane.m_active);
    // The stack is shared by the tests too, so it is emptied for the next one.
    stack.Reset();
    InstallMainFrameHost(nullptr);
}

TEST_F(CMainFrameTest, IntercomFromAnotherPositionShowsItsNameInTheCaptionStatus) {
    AddCardDefinition<CPicInfo>("Console 3", 0, 3);
    AddCardDefinition<CPicInfo>("Console 7", 0, 7);
    CRecordingKeyHost keys;
    CMainFrame& frame = Frame();
    CCaptionStatusStack& stack = CaptionStatusStack();
    // The upper half says whether the intercom starts or ends and the lower half names the
    // position: 1 and 0x003 make 65539, the number the keys receive below.
    frame.OnCommand(NotifyId::TransmitIntercomAnother, 1 << 16 | 0x003);
    EXPECT_EQ(stack.GetTopCode(), CCaptionStatusStack::kCodeCustomText);
    EXPECT_EQ(frame.FormatCaptionStatus(""), "Console 3");
    // A second caller while one is shown leaves the name.
    frame.OnCommand(NotifyId::TransmitIntercomAnother, 1 << 16 | 0x007);
    EXPECT_EQ(frame.FormatCaptionStatus(""), "Console 3");
    // An upper half of 0 ends the intercom, which takes the entry off the stack and empties the
    // custom text as well.
    frame.OnCommand(NotifyId::TransmitIntercomAnother, 0x003);
    EXPECT_EQ(stack.GetTopCode(), CCaptionStatusStack::kCodeNone);
    EXPECT_STREQ(stack.GetCustomText(), "");
    // The second caller did reach the keys, as 65543 for position 7; it was only the name in the
    // caption that stayed with the first.
    EXPECT_EQ(keys.Calls(), (std::vector<std::string>{"H112:0,65539", "H112:0,65543", "H114:0,0"}));
    stack.Reset();
}

TEST_F(CMainFrameTest, ChannelStatusNotificationsReachTheirHandlers) {
    AddCardDefinition<CTrcInfo>("Fire", 1, 5);
    // Without a source map the definition went into the card table itself, so the table serves as
    // the source of its own build.
    TheCardTable().BuildCardTable(&TheCardTable());
    CRecordingKeyHost keys;
    CMainFrame& frame = Frame();
    frame.OnCommand(NotifyId::CardReady, 0x15);
    ASSERT_FALSE(keys.Calls().empty());
    EXPECT_EQ(keys.Calls().front(), "E159@21:0,0");
    // The clear notification carries no channel. The handler takes the waiting packet from this
    // queue, and the bytes 0x00 0x15 in it name the channel, 21 in the recorded calls.
    ASSERT_TRUE(
        ThePositionState().m_aniEmergencyClearQueue.Enqueue(CardPacketOf(0x2D, 0, {0x00, 0x15, 'A'})));
    keys.Clear();
    frame.OnCommand(NotifyId::AniEmerMessageClear, 0);
    EXPECT_EQ(keys.Calls(), (std::vector<std::string>{"E82@21:1,1+src", "E84@21:1,1+src"}));
    frame.OnCommand(NotifyId::PhonePatchVox, 1);
    EXPECT_EQ(ThePositionState().m_nPhonePatchVox, 1);
}

TEST_F(CMainFrameTest, TelephoneCallNotificationsReachTheirHandlers) {
    AddCardDefinition<CPicInfo>("Console", 1, 2);
    AddCardDefinition<CQtiInfo>("QTI", 2, 5)->GetLineInfo(2)->m_strName = "E1";
    TheCardTable().BuildCardTable(&TheCardTable());
    CPhoneLine* line = TheCardTable().FindLineByName("E1");
    ASSERT_NE(line, nullptr);
    CRecordingKeyHost keys;
    CMainFrame& frame = Frame();
    // E1 (key 0x0125) taken at this position (0x12).
    frame.OnCommand(NotifyId::PhoneLineStatus, 0x12010125);
    // The number packs three things: 0x12 is the position, 0x01 the line state and 0x0125 the
    // line's key, which is 293 in the recorded calls.
    EXPECT_EQ(line->GetLineState(), 1);
    EXPECT_EQ(line->GetOwnerPosition(), 0x12);
    ASSERT_FALSE(keys.Calls().empty());
    EXPECT_EQ(keys.Calls().back(), "H129:2,293");
    keys.Clear();
    frame.OnCommand(NotifyId::AliDataReceived, -1);
    EXPECT_EQ(keys.Calls(), (std::vector<std::string>{"H134:13,-1"}));
    keys.Clear();
    line->SetRinging(1);
    // Cleared again because setting the line ringing may notify keys of its own, and the list
    // below is to hold the abandoned call's alone.
    keys.Clear();
    frame.OnCommand(NotifyId::AbandonedCall, 0x0125);
    // The line was ringing and still had state 1 from the first notification; an abandoned call
    // resets both.
    EXPECT_EQ(line->IsRinging(), 0);
    EXPECT_EQ(line->GetLineState(), 0);
    EXPECT_EQ(keys.Calls(), (std::vector<std::string>{"H129:17,293", "H103:3,293", "H125:17,293"}));
}

TEST_F(CMainFrameTest, ARingingLineAndAFailedQtiReachTheControlSocketAndTheAliController) {
    AddCardDefinition<CPicInfo>("Console", 1, 2);
    AddCardDefinition<CQtiInfo>("QTI", 2, 5)->GetLineInfo(2)->m_strName = "E1";
    TheCardTable().BuildCardTable(&TheCardTable());
    CRecordingDispatchTargetHost targets;
    CMainFrame& frame = Frame();
    // The dispatcher is given a pointer to a local object, so it is taken back at the end, before
    // that object goes.
    frame.Dispatcher().SetTargets(&targets);
    // E1 (key 0x0125) starts ringing: one event, however often the card repeats it.
    frame.OnCommand(NotifyId::PhoneRingStatus, 0x00010125);
    frame.OnCommand(NotifyId::PhoneRingStatus, 0x00010125);
    EXPECT_EQ(targets.Calls(), (std::vector<std::string>{"SendLineRinging:E1"}));
    targets.Clear();
    // The QTI (index 0x25) fails: away from it goes the ALI controller, at the SCP only.
    frame.OnCommand(NotifyId::QplFailure, 0x25);
    EXPECT_TRUE(targets.Calls().empty());
    // The same failure is sent before and after taking the role, so the role alone makes the
    // difference. The index 0x25 is 37 in the recorded call.
    ThePositionState().SetScp();
    frame.OnCommand(NotifyId::QplFailure, 0x25);
    EXPECT_EQ(targets.Calls(), (std::vector<std::string>{"SwitchAliController:37"}));
    frame.Dispatcher().SetTargets(nullptr);
}

// The start-up opens, pauses and resumes the position's COM ports; setting
// the clock sends the logging recorders the new time and date.
TEST_F(CMainFrameTest, SettingTheClockSendsTheTimeToTheRecorders) {
    // A pair of pseudo terminals plays the recorder: the program's port is the slave end, and the
    // test reads what arrives at the other.
    CPtyPair recorder;
    ASSERT_TRUE(recorder.IsValid());
    WriteSerialProfile(m_root.Path(), {{1, recorder.SlavePath()}});
    CSerialPortTable& ports = ThePositionRuntime().Part<CSerialPortTable>();
    CPositionStartUpServices parts;
    EXPECT_EQ(parts.Services().serialPorts, &ports);
    // A fixed clock makes the bytes predictable. std::tm counts months from 0 and years from 1900,
    // so month 1 goes out as 2 and year 101 as 1.
    ports.SetClock([] {
        std::tm t{};
        t.tm_hour = 9;
        t.tm_min = 5;
        t.tm_sec = 7;
        t.tm_mday = 3;
        t.tm_mon = 1;
        t.tm_year = 101;
        return t;
    });
    CSerialPortTable::SEntry* entry = ports.FindSerialPort(CSerialPort::kRecorder, 1);
    ASSERT_NE(entry, nullptr);
    ASSERT_TRUE(ports.Claim(*entry));
    entry->port->SetParams(1, 2400, 8, CSerialPort::kParityNone, CSerialPort::kOneStopBit, nullptr);
    entry->port->SetReceiveMode(0, [](int, int, int, const char*) {});
    parts.Services().serialPorts->OpenConfigured();
    // 0x18 leads the time and 0x19 the date, in the order month, day, year. Each value takes two
    // bytes, the first of them 0 for numbers as small as these.
    const Bytes timeAndDate{0x18, 0, 9, 0, 5, 0, 7, 0x19, 0, 2, 0, 3, 0, 1, 0x3F};
    // Opening the port already sends the time once. It is read off here so that it cannot pass for
    // the answer to the command below.
    EXPECT_EQ(recorder.Receive(timeAndDate.size()), timeAndDate);

    Frame().OnCommand(NotifyId::SetDateAndTime, 0);
    EXPECT_EQ(recorder.Receive(timeAndDate.size()), timeAndDate);
}

TEST_F(CMainFrameTest, ChannelBusyFromAnotherPositionGivesItsAudioToTheHeadset) {
    AddCardDefinition<CTrcInfo>("Fire", 1, 5);
    AddCardDefinition<CPicInfo>("Console", 3, 4)->m_podInfo.m_nSelectTxSideTone = 1;
    AddCardDefinition<CPicInfo>("Supervisor", 3, 5);
    TheCardTable().BuildCardTable(&TheCardTable());
    // The own address moves from the fixture's 0x0012 to the console at 0x34, whose side tone
    // setting is on. That makes 0x35 another position.
    ThePositionState().SetOwnAddress(0x34);
    ThePositionState().m_nHeadsetPlugged = 1;
    // 0x2A is the slot with the other position's audio, and both packets at the end have to carry
    // it.
    TheCardTable().GetCard(0x35)->SetAudioSlots(0, 0x2A, 0, 0);
    auto* fire = dynamic_cast<CRtTrcInfo*>(TheCardTable().GetCard(0x15));
    ASSERT_NE(fire, nullptr);
    // The bytes 0x00 0x35 name the position that holds the channel busy; the frame's command below
    // passes only the channel, so the card must know this beforehand.
    fire->TakeBusyStatus(CardPacketOf(0x21, 1, {0, 0x00, 0x35, 1}));
    fire->SetSelected(1);
    CRecordingKeyHost keys;
    CMainFrame& frame = Frame();
    // Drops whatever the preparation may have sent, so the two packets counted below come from the
    // busy notification.
    m_tx.m_packets.clear();
    frame.OnCommand(NotifyId::ChannelBusy, 0x15);
    EXPECT_EQ(keys.Calls(), (std::vector<std::string>{"T21"}));
    ASSERT_EQ(m_tx.m_packets.size(), 2U);
    EXPECT_EQ(HexBytes(m_tx.m_packets[0]), "FF FD 00 34 53 08 02 2A 17");
    EXPECT_EQ(HexBytes(m_tx.m_packets[1]), "FF FD 00 34 51 08 02 2A 0A");
}

TEST_F(CMainFrameTest, KeyHandlersMinimiseAndRestoreTheMainWindow) {
    CMainFrame& frame = Frame();
    // The keys act on the window through this interface. The calls take effect at once, so no
    // event has to be delivered in between.
    CMainFrameHost& calls = frame.KeyHandlerCalls();
    calls.ShowMainWindow(false);
    EXPECT_TRUE(frame.windowState().testFlag(Qt::WindowMinimized));
    calls.ShowMainWindow(true);
    EXPECT_FALSE(frame.windowState().testFlag(Qt::WindowMinimized));
    EXPECT_TRUE(calls.CurrentGroupFilePath("VULOCAL.SET").empty());  // no application: no group
}

// The TDD Keyboard key's "Display Keyboard" opens the on-screen keyboard
// in TDD mode where the key says (x << 16 | y); its Send has the frame hand
// the typed text to the TDD Display keys and empty the keyboard, which
// stays open until Close.
TEST_F(CMainFrameTest, TheTddKeyboardOpensAtTheKeysPlaceAndSendsToTheDisplayKeys) {
    CRecordingKeyHost keys;
    CMainFrame& frame = Frame();
    frame.OnCommand(NotifyId::DisplayKeyboard, (300 << 16) | 40);
    auto* keyboard = ShownWindow<CTouchKeyboardDlg>();
    ASSERT_NE(keyboard, nullptr);
    EXPECT_EQ(keyboard->pos(), QPoint(300, 40));
    keyboard->OnKey(1039);  // "H"
    keyboard->OnKey(1028);  // "I"
    // The typed keys may have notified something already; the list is to show what Send causes.
    keys.Clear();
    QTest::mouseClick(&Control<QPushButton>(*keyboard, "1"), Qt::LeftButton);
    Deliver();
    EXPECT_EQ(keys.Calls(), (std::vector<std::string>{"H141:24,0+src"}));
    // Sending empties the text but leaves the window up, so the operator can type the next message
    // straight away.
    EXPECT_EQ(keyboard->GetText(), "");
    EXPECT_TRUE(keyboard->isVisible());
    QTest::mouseClick(&Control<QPushButton>(*keyboard, "2"), Qt::LeftButton);
    Deliver();
    EXPECT_FALSE(keyboard->isVisible());
}

// Without a recorder the recorder's display and play-last commands tell the
// operator so, and the play-last keys hear that nothing plays.
TEST_F(CMainFrameTest, RecorderCommandsWithoutARecorderTellTheOperator) {
    CRecordingKeyHost keys;
    CMainFrame& frame = Frame();
    // The operator's messages go through the installed host, so without this the frame's message
    // line would stay empty in every row.
    InstallMainFrameHost(&frame.KeyHandlerCalls());
    struct SCase {
        uint32_t id;
        const char* message;
        std::vector<std::string> notified;
    };
    // The first number of the H81 call tells the two play-last keys apart, 0 for select and 1 for
    // telephone, and the second says that nothing plays. The completed playback does not name its
    // key, so both are told.
    const SCase cases[] = {
        {NotifyId::DisplaySelectRecorder, "No recorder installed or set up", {}},
        {NotifyId::DisplayTelRecorder, "No recorder installed or set up", {}},
        {NotifyId::PlayLastSelect, "No recorder installed or set up", {"H81:0,0"}},
        {NotifyId::PlayLastTelephone, "No recorder installed or set up", {"H81:1,0"}},
        {NotifyId::RecordingPlaybackComplete, "", {"H81:0,0", "H81:1,0"}},
        {NotifyId::StartSelectRecording, "", {}},
        {NotifyId::StopCurrentPlayback, "", {}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.id);
        // Both records are emptied in each round: several rows expect no message or no call, and
        // one left from the row before would be taken for theirs.
        frame.SetMessageText("");
        keys.Clear();
        EXPECT_TRUE(frame.OnCommand(c.id, 0));
        EXPECT_EQ(frame.GetMessageText(), c.message);
        EXPECT_EQ(keys.Calls(), c.notified);
    }
    // A sound is a beep: nothing goes to the interface card.
    frame.OnCommand(NotifyId::PlaySound, 1);
    EXPECT_FALSE(frame.Recorder().IsSoundPlaying());
    EXPECT_TRUE(m_tx.m_packets.empty());
    InstallMainFrameHost(nullptr);
}

// The start-up sets up the frame's own screen saver; input on the dimmer
// and every user input wake it, 32847 stops it.
TEST_F(CMainFrameTest, TheScreenSaverDimsAndEveryInputWakesIt) {
    CMainFrame& frame = Frame();
    CScreenSaver& saver = frame.ScreenSaver().Saver();
    saver.SetUp(true, 1, 2, 3);
    ASSERT_NE(frame.ScreenSaver().Dimmer(), nullptr);
    EXPECT_EQ(frame.ScreenSaver().Dimmer()->Alpha(), 204);
    frame.ShowMaximized();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
    QCursor::setPos(frame.screen(), frame.geometry().center());
    // Ticks the timed objects 1200 times by hand, so the saver's delay passes without waiting. The
    // result is true only if the saver is on and its dimmer window is really showing.
    auto dim = [&] {
        for (int i = 0; i < 1200; ++i) {
            ThePositionRuntime().TimedObjList().TickAll();
        }
        return saver.IsOn() && frame.ScreenSaver().Dimmer()->isVisible();
    };
    // The stop command has to come last: after it the saver counts no more, and a row behind it
    // could not dim the screen again.
    for (uint32_t id :
         {NotifyId::Move, NotifyId::Click, NotifyId::ID_RESET_SCN_SAVER, NotifyId::ID_STOP_SCN_SAVER}) {
        SCOPED_TRACE(id);
        ASSERT_TRUE(dim());
        frame.OnCommand(id, 0);
        EXPECT_FALSE(saver.IsOn());
        EXPECT_FALSE(frame.ScreenSaver().Dimmer()->isVisible());
    }
    // Stopped, it counts no more until the next input.
    EXPECT_FALSE(dim());
    // A reset counts as input and sets the stopped saver counting again.
    frame.ResetScreenSaver();
    EXPECT_TRUE(dim());
}

namespace {

TEST_F(CMainFrameTest, DiagnosticsButtonOpensTheDiagnosticsControlDialog) {
    auto script = std::make_shared<CScriptedMessageBoxHost>();
    // The answer is set before the post because the dialog runs while the command is being
    // handled. It is the recorded id that shows which dialog was asked for.
    script->SetNextAnswer(IDOK);
    CMessageBox::Scope scope(script);
    Post(NotifyId::IDC_ERROR_BUTTON);
    ASSERT_EQ(script->Asked().size(), 1U);
    EXPECT_EQ(script->Asked()[0].dialogId, 10101);
}

}  // namespace
