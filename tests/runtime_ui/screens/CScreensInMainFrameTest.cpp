/*
 * Runs the screen windows inside a real CMainFrame, where mouse input, the bottom bar and the key
 * functions meet the application. The fixture places the frames in the main frame's child area and
 * leaves BRAVO on display with POP over it, so each test starts from that state. Dragging begins
 * with a press on the popup's frame but is carried on by the main frame, which receives the later
 * events. Key functions reach the application through a globally installed host, which has to be
 * removed again after use.
 */
#include <filesystem>
#include <memory>

#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>

#include "runtime/core/app/CKelvoNTApp.h"
#include "runtime/core/device/CCICard.h"
#include "runtime/keys/core/CRtFunction.h"
#include "runtime/ui/CAppScreenKeyHost.h"
#include "runtime/ui/CChildFrameArea.h"
#include "runtime/ui/CMainFrame.h"
#include "runtime/ui/screens/CChildFrame.h"
#include "runtime/ui/screens/CKelvoNTDoc.h"
#include "runtime/ui/screens/CKelvoNTView.h"
#include "runtime/ui/screens/CQtScreenWindows.h"
#include "tests/runtime_ui/screens/ScreenFixture.h"
#include "tests/support/CPositionRuntimeGuard.h"
#include "tests/support/CRecordingProcessLauncher.h"
#include "tests/support/CRootFolderGuard.h"
#include "tests/support/CTempDir.h"

namespace fs = std::filesystem;

namespace {

// Sends the event straight to the given widget, at a point in that widget's own coordinates, so
// the caller chooses the receiver and overlapping frames play no part. The buttons argument is the
// state after the event: left for a press or a drag, none for a release.
void SendMouse(QWidget* widget, QEvent::Type type, QPoint point, Qt::MouseButtons buttons) {
    QMouseEvent event(type, QPointF(point), widget->mapToGlobal(QPointF(point)), Qt::LeftButton, buttons, {});
    QApplication::sendEvent(widget, &event);
}

// The screens of a group shown in the real main frame: a full screen and a
// popup over it.
class CScreensInMainFrameTest : public testing::Test {
protected:
    void SetUp() override {
        const fs::path group = m_root / "GROUPS" / "G1";
        fs::create_directories(group);
        WriteScreen(group / "BRAVO.SCN", {{47, 10, 10, 80, 40, "b1"}}, true);
        WriteScreen(group / "POP.SCN", {{47, 200, 100, 100, 50, "p1"}}, false, 100, 50);
        m_windows = std::make_unique<CQtScreenWindows>(m_frame, *m_frame.GetChildFrameArea(), &m_frame);
        m_windows->SetApplication(&m_app);
        m_app.SetScreenWindows(m_windows.get());
        ASSERT_TRUE(m_app.SetGroupFolder("G1"));
        m_frame.show();
        // Delivers what show() has posted, such as layout requests, before the screens are loaded
        // into the child area.
        QCoreApplication::sendPostedEvents();
        ASSERT_EQ(m_app.ReloadScreens(), 0);
        m_app.ShowScreen("POP");
    }
    void TearDown() override {
        // The application lets go of the pointer first; then the windows are destroyed while the
        // main frame and the application still exist.
        m_app.SetScreenWindows(nullptr);
        m_windows.reset();
    }

    // The name must belong to an open screen, as the document is used without a null check.
    CChildFrame* Frame(const char* name) const { return m_windows->FindDocument(name)->GetFrame(); }

    CTempDir m_root;
    CRootFolderGuard m_rootGuard{m_root.Path()};
    CPositionRuntimeGuard m_globals;
    CRecordingProcessLauncher m_launcher;
    CKelvoNTApp m_app{m_launcher};
    CMainFrame m_frame;
    std::unique_ptr<CQtScreenWindows> m_windows;
};

TEST_F(CScreensInMainFrameTest, APopupIsDraggedByItsCaption) {
    CChildFrame* pop = Frame("POP");
    ASSERT_TRUE(pop->isVisible());
    // Taken before any mouse event, so that the final check would also notice a shift caused by
    // the press in the view.
    const QPoint before = pop->pos();

    // A press in the popup's view drags nothing.
    SendMouse(pop->GetView(), QEvent::MouseButtonPress, {5, 5}, Qt::LeftButton);
    SendMouse(pop->GetView(), QEvent::MouseButtonRelease, {5, 5}, Qt::NoButton);
    EXPECT_FALSE(m_frame.IsDragging());

    // (10, 5) on the frame itself falls in the caption strip above the view, and that is what
    // starts a drag.
    SendMouse(pop, QEvent::MouseButtonPress, {10, 5}, Qt::LeftButton);
    ASSERT_TRUE(m_frame.IsDragging());
    // The main frame handles the rest of the drag, so the grabbed point is converted to its
    // coordinates. Moving by (30, 40) from there must shift the popup 30 to the right.
    const QPoint start = pop->mapTo(&m_frame, QPoint(10, 5));
    SendMouse(&m_frame, QEvent::MouseMove, start + QPoint(30, 40), Qt::LeftButton);
    SendMouse(&m_frame, QEvent::MouseButtonRelease, start + QPoint(30, 40), Qt::NoButton);
    EXPECT_FALSE(m_frame.IsDragging());
    // Left and right the popup follows the pointer; where it lands
    // vertically is the main frame's rule.
    EXPECT_EQ(pop->x(), before.x() + 30);
}

TEST_F(CScreensInMainFrameTest, AClickOnNoKeyShowsTheScreenNameInTheBottomBar) {
    CKelvoNTView* view = Frame("BRAVO")->GetView();
    // BRAVO's key covers 10 to 90 across and 10 to 50 down, so (5, 300) misses it.
    SendMouse(view, QEvent::MouseButtonPress, {5, 300}, Qt::LeftButton);
    SendMouse(view, QEvent::MouseButtonRelease, {5, 300}, Qt::NoButton);
    EXPECT_EQ(m_frame.GetMessageText(), "BRAVO");
}

TEST_F(CScreensInMainFrameTest, TheKeysShowAndHideScreensThroughTheApplication) {
    // Installed as the program installs them, for this test only.
    struct CInstalledParts {
        // Ties the global host to this object's lifetime, so it is cleared however the test ends.
        // Copying is ruled out because the copy's destructor would clear the host too early.
        explicit CInstalledParts(CAppScreenKeyHost* parts) { InstallKeyFamilyHost(parts); }
        ~CInstalledParts() { InstallKeyFamilyHost(nullptr); }
        CInstalledParts(const CInstalledParts&) = delete;
        CInstalledParts& operator=(const CInstalledParts&) = delete;
    };
    CAppScreenKeyHost parts(m_app, m_frame.Commands());
    // Declared after parts and therefore destroyed before it, so the global pointer never outlives
    // the host it refers to.
    const CInstalledParts installed(&parts);
    // Each file has a single key, so front() is that key. The document owns it; the pointer stays
    // usable after hiding, because hiding a popup does not close its document.
    CRtFunction* popKey = m_windows->FindDocument("POP")->Keys().front().get();
    CRtFunction* bravoKey = m_windows->FindDocument("BRAVO")->Keys().front().get();

    // A key of the full screen, or of no screen, hides nothing.
    KeyFamilyHost().HidePopupScreen(bravoKey);
    KeyFamilyHost().HidePopupScreen(nullptr);
    EXPECT_TRUE(Frame("POP")->isVisible());

    // The key stands for the screen it belongs to: passing POP's key hides POP, and the
    // application's list of popups must lose it too.
    KeyFamilyHost().HidePopupScreen(popKey);
    EXPECT_FALSE(Frame("POP")->isVisible());
    EXPECT_TRUE(m_app.GetPopupNames().empty());
    EXPECT_TRUE(Frame("BRAVO")->isVisible());

    // The window keys (a Window Timer) show a screen by name and ask which
    // are pop-ups.
    KeyFamilyHost().ShowScreen("POP");
    EXPECT_TRUE(Frame("POP")->isVisible());
    EXPECT_TRUE(KeyFamilyHost().IsPopupScreen("POP"));
    EXPECT_FALSE(KeyFamilyHost().IsPopupScreen("BRAVO"));
    // Hiding works a second time with the same key, after the screen was shown again by name.
    KeyFamilyHost().HidePopupScreen(popKey);
    EXPECT_FALSE(Frame("POP")->isVisible());
}

}  // namespace
