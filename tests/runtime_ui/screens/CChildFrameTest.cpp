/*
 * Checks what a CChildFrame does to the main window when it is constructed and how it handles
 * mouse presses afterwards. The fixture puts a container inside a top-level widget, and the tests
 * create frames in that container with a fake host that records what it is asked to do. The
 * geometry tests steer the frame through a kelvont.ini below a temporary root folder, which has to
 * be written before the frame is constructed. Resize events are delivered by hand with
 * sendPostedEvents, since no event loop runs here.
 */
#include "runtime/ui/screens/CChildFrame.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QApplication>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QResizeEvent>
#include <QScreen>

#include "runtime/ui/screens/CKelvoNTDoc.h"
#include "runtime/ui/screens/CKelvoNTView.h"
#include "runtime/ui/screens/CScreenFrameHost.h"
#include "tests/support/CRootFolderGuard.h"
#include "tests/support/CTempDir.h"

namespace {

// Stands in for the main window's side of the frame. It counts calls and keeps the last drag's
// arguments; m_dragging is an input that the test sets, and BeginPopupDrag does not raise it.
class CFakeHost : public CScreenFrameHost {
public:
    void ResetScreenSaver() override { ++m_resets; }
    void SetMessageText(const std::string&) override {}
    bool IsDragging() const override { return m_dragging; }
    void BeginPopupDrag(QWidget* frame, QPoint pressPoint) override {
        m_dragFrame = frame;
        m_pressPoint = pressPoint;
        ++m_drags;
    }

    int m_resets = 0;
    bool m_dragging = false;
    int m_drags = 0;
    QWidget* m_dragFrame = nullptr;
    QPoint m_pressPoint;
};

// A main window that records the sizes its resize events carry.
class CMainWindow : public QWidget {
public:
    std::vector<QSize> m_resizes;

protected:
    void resizeEvent(QResizeEvent* event) override { m_resizes.push_back(event->size()); }
};

// Read at run time, so the expected sizes hold on whatever display the tests run.
QSize ScreenSize() {
    return QGuiApplication::primaryScreen()->geometry().size();
}

class CChildFrameTest : public testing::Test {
protected:
    void SetUp() override {
        m_main.setGeometry(30, 40, 640, 400);
        m_container = new QWidget(&m_main);
        m_container->setGeometry(0, 25, 640, 350);
        // Events still queued from the set-up are delivered and their sizes dropped, so that a
        // test sees only the resizes it causes.
        QCoreApplication::sendPostedEvents();
        m_main.m_resizes.clear();
    }

    // Replaces any earlier profile, since opening the stream truncates the file. The temporary
    // stream is closed at the end of the statement, so the text is on disk before the next frame
    // is constructed.
    void WriteProfile(const std::string& text) {
        std::filesystem::create_directories(m_root / "WINDOWS");
        std::ofstream(m_root / "WINDOWS" / "kelvont.ini") << text;
    }

    // The point is in the widget's own coordinates. sendEvent returns after the event has been
    // handled, so the effects can be checked at once; no release follows.
    void Press(QWidget* widget, QPoint point) {
        QMouseEvent event(QEvent::MouseButtonPress, QPointF(point), widget->mapToGlobal(QPointF(point)),
                          Qt::LeftButton, Qt::LeftButton, {});
        QApplication::sendEvent(widget, &event);
    }

    // Members are destroyed in reverse order: the guard goes before the folder whose path it was
    // given, and the host outlives the frames that point to it.
    CTempDir m_root;
    CRootFolderGuard m_rootGuard{m_root.Path()};
    CFakeHost m_host;
    // Outlives the main window, whose frames' views show it.
    CKelvoNTDoc m_doc;
    // Owns the container and, through it, the frames the tests create with a bare new; Qt deletes
    // children with their parent.
    CMainWindow m_main;
    QWidget* m_container = nullptr;
};

TEST_F(CChildFrameTest, WithoutAProfileTheMainWindowIsSentAResizeToTheScreenSize) {
    auto* frame = new CChildFrame(m_container, &m_host);
    EXPECT_EQ(frame->geometry(), QRect(0, 0, 640, 350));
    // Delivers what the constructor queued. Exactly one resize with the screen's size must arrive,
    // while the window's position stays as the fixture set it.
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(m_main.m_resizes, std::vector<QSize>{ScreenSize()});
    EXPECT_EQ(m_main.pos(), QPoint(30, 40));
}

TEST_F(CChildFrameTest, WithAProfileInHalfScreenModeTheMainWindowTakesItsArea) {
    // The first profile gives both sizes, so the area is 500 x 300. The second has no halfscreen
    // entry, which still counts as half-screen mode; its height of 0 and missing width fall back
    // to half the screen's height and its full width, for example 1920 x 540 on a 1920 x 1080
    // screen.
    struct Case {
        const char* profile;
        QRect expected;
    } cases[] = {
        {"[zqtrun]\nhalfscreen=1\nzqtheight=300\nwidth=500\n[screen]\nalwaysontop=0\n",
         QRect(0, 0, 500, 300)},
        {"[zqtrun]\nzqtheight=0\n[screen]\nalwaysontop=0\n",
         QRect(0, 0, ScreenSize().width(), ScreenSize().height() / 2)},
    };
    for (const Case& c : cases) {
        WriteProfile(c.profile);
        // Undoes the previous round's geometry, so a match cannot be left over from it.
        m_main.setGeometry(30, 40, 640, 400);
        new CChildFrame(m_container, &m_host);
        EXPECT_EQ(m_main.geometry(), c.expected) << c.profile;
    }
    // Not in half-screen mode: the main window lays itself out.
    WriteProfile("[zqtrun]\nhalfscreen=0\n");
    m_main.setGeometry(30, 40, 640, 400);
    QCoreApplication::sendPostedEvents();
    // Drops the resizes the loop above caused, so that the one recorded next comes from the new
    // frame.
    m_main.m_resizes.clear();
    new CChildFrame(m_container, &m_host);
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(m_main.m_resizes, std::vector<QSize>{ScreenSize()});
    EXPECT_EQ(m_main.pos(), QPoint(30, 40));
}

TEST_F(CChildFrameTest, APressOnThePopupCaptionStartsADragUnlessOneIsInProgress) {
    auto* frame = new CChildFrame(m_container, &m_host);
    frame->SetView(new CKelvoNTView(m_doc));
    frame->setGeometry(100, 50, 200, 150);
    frame->SetCaptionShown(true);
    EXPECT_EQ(frame->GetView()->geometry(),
              QRect(0, CChildFrame::CaptionHeight(), 200, 150 - CChildFrame::CaptionHeight()));
    EXPECT_EQ(m_doc.GetFrame(), frame);
    int activations = 0;
    frame->SetActivateHandler([&](CChildFrame& activated) {
        EXPECT_EQ(&activated, frame);
        ++activations;
    });

    // The frame is at (100, 50) in a container at (0, 25), so the press at (10, 5) has to reach
    // the host as x = 0 + 100 + 10 and y = 25 + 50 + 5.
    Press(frame, {10, 5});
    EXPECT_EQ(m_host.m_drags, 1);
    EXPECT_EQ(m_host.m_dragFrame, frame);
    EXPECT_EQ(m_host.m_pressPoint, QPoint(110, 25 + 50 + 5));  // in the main window
    // With a drag reported as in progress, the same press must not start a second one, though it
    // still activates the frame.
    m_host.m_dragging = true;
    Press(frame, {10, 5});
    EXPECT_EQ(m_host.m_drags, 1);
    // A press in the view activates the frame but drags nothing.
    m_host.m_dragging = false;
    Press(frame->GetView(), {10, 10});
    EXPECT_EQ(m_host.m_drags, 1);
    // Two presses on the caption and one in the view: all three activate the frame and reset the
    // screen saver, including the one that was refused a drag.
    EXPECT_EQ(activations, 3);
    EXPECT_EQ(m_host.m_resets, 3);

    // A stationary popup has no caption: the view fills the frame.
    frame->SetCaptionShown(false);
    EXPECT_EQ(frame->GetView()->geometry(), QRect(0, 0, 200, 150));
}

}  // namespace
