/*
 * Exercises CQtScreenWindows together with a CKelvoNTApp, using real Qt widgets and screen files
 * written to a temporary folder. The application decides which screen is shown, while the windows
 * object opens the documents and arranges their frames in a container. The two point at each
 * other, so they are linked before the group folder is set and unlinked before either is
 * destroyed. Most tests first call ReloadScreens to open the group, then compare the application's
 * names with the frames' geometry, stacking order or rendered pixels.
 */
#include "runtime/ui/screens/CQtScreenWindows.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QMouseEvent>

#include "model/NotificationIds.h"
#include "runtime/core/app/CKelvoNTApp.h"
#include "runtime/core/device/CCICard.h"
#include "runtime/core/status/CNotification.h"
#include "runtime/ui/screens/CChildFrame.h"
#include "runtime/ui/screens/CKelvoNTView.h"
#include "tests/runtime_ui/screens/ScreenFixture.h"
#include "tests/support/CRecordingProcessLauncher.h"
#include "tests/support/CRootFolderGuard.h"
#include "tests/support/CTempDir.h"

namespace fs = std::filesystem;

namespace {

// Screen files hold colours with red in the lowest byte, qRgb takes red first: 0x302010 in
// BRAVO.SCN is red 0x10, green 0x20, blue 0x30, and the popup key's 0x0000FF is pure red.
constexpr QRgb kBravoBackground = qRgb(0x10, 0x20, 0x30);
constexpr QRgb kPopKey = qRgb(0xFF, 0, 0);

class CQtScreenWindowsTest : public testing::Test {
protected:
    // A group of two full screens, a popup at (100, 50) whose keys' box is
    // 100 x 50 and a stationary popup at (400, 300).
    void SetUp() override {
        const fs::path group = m_root / "GROUPS" / "G1";
        fs::create_directories(group);
        WriteScreen(group / "BRAVO.SCN", {{47, 10, 10, 80, 40, "b1"}}, true, 0, 0, 0x302010);
        WriteScreen(group / "ZULU.SCN", {{47, 10, 10, 80, 40, "z1"}}, true, 0, 0, 0x303030);
        WriteScreen(group / "POP.SCN", {{47, 200, 100, 100, 50, "p1", 0x0000FF}}, false, 100, 50);
        WriteScreen(group / "STAT.SCN", {{47, 0, 0, 60, 40, "s1", 0x00FF00}}, false, 400, 300);
        MakeStationary(group / "STAT.SCN");

        // The container starts 30 pixels down and is 540 high, so container and main window
        // coordinates differ by 30 vertically. Full screens are measured in the former, rendered
        // pixels in the latter.
        m_main.setGeometry(0, 0, 800, 600);
        m_container = new QWidget(&m_main);
        m_container->setGeometry(0, 30, 800, 540);
        // The last argument is null because the main window here is a plain QWidget and not a
        // CMainFrame.
        m_windows = std::make_unique<CQtScreenWindows>(m_main, *m_container, nullptr);
        m_windows->SetApplication(&m_app);
        m_app.SetScreenWindows(m_windows.get());
        ASSERT_TRUE(m_app.SetGroupFolder("G1"));
        // isVisible() is false for a child of a hidden window, so ShownStack would be empty
        // without this.
        m_main.show();
    }

    // m_windows is declared after m_app and so destroyed first; the application must drop its
    // pointer before that.
    void TearDown() override { m_app.SetScreenWindows(nullptr); }

    // Sets the flag by loading the written file, changing it and saving it back. A failed ASSERT
    // leaves only this helper, not SetUp.
    static void MakeStationary(const fs::path& path) {
        CScreenFile file;
        ASSERT_TRUE(file.LoadFile(path));
        file.m_info.m_bStationaryPopup = 1;
        ASSERT_TRUE(file.SaveFile(path));
    }

    // Gives null when no open document has the name. The tests use the result unchecked, so they
    // must ask for screens that are open.
    CChildFrame* Frame(const std::string& name) const {
        CKelvoNTDoc* doc = m_windows->FindDocument(name);
        return doc != nullptr ? doc->GetFrame() : nullptr;
    }
    // The container's frames from the bottom up, by screen name; hidden
    // frames are left out.
    std::vector<std::string> ShownStack() const {
        std::vector<std::string> names;
        // Qt moves a raised widget to the end of its parent's child list, so the list order is the
        // stacking order and back() is the topmost frame.
        for (QObject* child : m_container->children()) {
            auto* frame = qobject_cast<CChildFrame*>(child);
            if (frame != nullptr && frame->isVisible()) {
                names.push_back(frame->GetView()->GetDocument().GetName());
            }
        }
        return names;
    }
    // Draws the main window with its children off screen. Pixel positions are therefore in
    // m_main's coordinates, and points inside a frame have to be mapped there first.
    QImage Render() {
        QImage image(m_main.size(), QImage::Format_RGB32);
        m_main.render(&image);
        return image;
    }

    CTempDir m_root;
    CRootFolderGuard m_rootGuard{m_root.Path()};
    CRecordingProcessLauncher m_launcher;
    CKelvoNTApp m_app{m_launcher};
    QWidget m_main;
    QWidget* m_container = nullptr;
    std::unique_ptr<CQtScreenWindows> m_windows;
};

TEST_F(CQtScreenWindowsTest, ReloadingShowsTheHomeScreenAndPlacesThePopupsHidden) {
    ASSERT_EQ(m_app.ReloadScreens(), 0);
    EXPECT_EQ(m_app.GetHomeScreen(), "BRAVO");
    EXPECT_EQ(ShownStack(), std::vector<std::string>{"BRAVO"});
    EXPECT_EQ(Frame("BRAVO")->geometry(), QRect(0, 0, 800, 540));
    // A popup gets a caption: the frame grows by its height and starts that
    // much lower; a stationary popup gets none.
    const int caption = CChildFrame::CaptionHeight();
    EXPECT_TRUE(Frame("POP")->IsCaptionShown());
    const QPoint pop = m_main.mapFromGlobal(QPoint(100, 50));
    // The size is the keys' box plus 15 pixels on each side: 100 + 30 = 130 wide and 50 + 30 = 80
    // high, before the caption. The key's own position in the file, (200, 100), does not enter
    // into it.
    EXPECT_EQ(Frame("POP")->geometry(), QRect(pop.x(), pop.y() + caption, 130, 80 + caption));
    EXPECT_FALSE(Frame("STAT")->IsCaptionShown());
    // The same margin gives 60 + 30 = 90 by 40 + 30 = 70, with no shift because there is no
    // caption.
    EXPECT_EQ(Frame("STAT")->geometry(), QRect(m_main.mapFromGlobal(QPoint(400, 300)), QSize(90, 70)));
    EXPECT_EQ(m_windows->FindDocument("pop")->GetTitle(), "");
    // The point (400, 250) lies well clear of BRAVO's only key, which ends at (90, 50) in its
    // view, so the background shows.
    EXPECT_EQ(Render().pixel(400, 250), kBravoBackground);
}

TEST_F(CQtScreenWindowsTest, PopupsStayAboveTheFullScreensAndHideAgain) {
    ASSERT_EQ(m_app.ReloadScreens(), 0);
    m_app.ShowScreen("POP");
    m_app.ShowScreen("ZULU");
    // ZULU was shown after POP yet lies below it. BRAVO stays visible underneath, as a covered
    // full screen is not hidden.
    EXPECT_EQ(ShownStack(), (std::vector<std::string>{"BRAVO", "ZULU", "POP"}));
    EXPECT_EQ(m_app.GetCurrentScreen(), "ZULU");
    // The popup's key, 15 pixels inside the frame below the caption.
    const QPoint key = Frame("POP")->mapTo(&m_main, QPoint(15 + 50, CChildFrame::CaptionHeight() + 15 + 25));
    EXPECT_EQ(Render().pixel(key), kPopKey);

    m_app.HidePopupScreen(*m_windows->FindDocument("POP"));
    EXPECT_EQ(ShownStack(), (std::vector<std::string>{"BRAVO", "ZULU"}));
    // The same point must now show whatever lay under the popup, which proves that the hiding
    // reached the screen and not just the list of names.
    EXPECT_NE(Render().pixel(key), kPopKey);
    m_app.ShowPreviousScreen();
    EXPECT_EQ(m_app.GetCurrentScreen(), "BRAVO");
    // Going back raises BRAVO over ZULU, which is why the top of the stack is checked and not the
    // whole list.
    EXPECT_EQ(ShownStack().back(), "BRAVO");
}

TEST_F(CQtScreenWindowsTest, APressOnAPopupBehindAnotherBringsItToTheFront) {
    ASSERT_EQ(m_app.ReloadScreens(), 0);
    m_app.ShowScreen("POP");
    m_app.ShowScreen("STAT");
    // The front of the popup names is the popup shown last, the reverse of ShownStack, where the
    // topmost comes last.
    ASSERT_EQ(m_app.GetPopupNames().front(), "STAT");
    CKelvoNTView* popView = Frame("POP")->GetView();
    // (5, 5) is inside the 15 pixel margin, so the press hits no key: pressing anywhere in the
    // view is enough to raise its frame.
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), popView->mapToGlobal(QPointF(5, 5)),
                      Qt::LeftButton, Qt::LeftButton, {});
    QApplication::sendEvent(popView, &press);
    EXPECT_EQ(m_app.GetPopupNames().front(), "POP");
    EXPECT_EQ(ShownStack().back(), "POP");
}

TEST_F(CQtScreenWindowsTest, AClosedScreenIsForgottenByTheApplication) {
    ASSERT_EQ(m_app.ReloadScreens(), 0);
    m_app.ShowScreen("POP");
    QPointer<CChildFrame> frame = Frame("POP");
    m_windows->CloseDocument(*m_windows->FindDocument("POP"));
    // A QPointer turns null when its object is destroyed. No events are processed in between, so
    // the frame must be deleted within CloseDocument itself.
    EXPECT_EQ(frame, nullptr);
    EXPECT_EQ(m_windows->FindDocument("POP"), nullptr);
    EXPECT_TRUE(m_app.GetPopupNames().empty());
    m_windows->CloseAllDocuments();
    EXPECT_EQ(m_app.GetCurrentScreen(), "");
    EXPECT_TRUE(m_windows->GetDocuments().empty());
}

// Of two open screens of one name the first opened is found, and once it
// closes the other one is.
TEST_F(CQtScreenWindowsTest, OfTwoScreensOfOneNameTheFirstOpenIsFound) {
    const fs::path pop = m_root / "GROUPS" / "G1" / "POP.SCN";
    CKelvoNTDoc* first = m_windows->OpenDocument(pop, false);
    CKelvoNTDoc* second = m_windows->OpenDocument(pop, false);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    // The lookup ignores case: "Pop", "POP" and "pop" all mean the same screen in this test.
    EXPECT_EQ(m_windows->FindDocument("Pop"), first);
    m_windows->CloseDocument(*first);
    EXPECT_EQ(m_windows->FindDocument("POP"), second);
    m_windows->CloseDocument(*second);
    EXPECT_EQ(m_windows->FindDocument("pop"), nullptr);
}

TEST_F(CQtScreenWindowsTest, SetViewFocusGoesToTheMainFrameWithTheViewAsItsHandle) {
    ASSERT_EQ(m_app.ReloadScreens(), 0);
    std::vector<const void*> targets;
    // Installed after the reload, so that only notifications caused by the ShowScreen call below
    // are collected.
    m_windows->SetCommandSender([&](const CNotification& notification) {
        ASSERT_EQ(notification.Id(), NotifyId::SetViewFocus);
        const auto* target = notification.PayloadAs<SViewFocusTarget>();
        ASSERT_NE(target, nullptr);
        targets.push_back(target->view);
    });
    // Showing a popup over a full screen hands the focus back to the full
    // screen's view.
    m_app.ShowScreen("POP");
    CScreenView* bravo = m_windows->FindDocument("BRAVO")->GetFirstView();
    // Exactly one notification is expected. The address compared is that of the CScreenView, since
    // another base of the same object could have a different address once the type is lost in a
    // void pointer.
    EXPECT_EQ(targets, std::vector<const void*>{static_cast<void*>(bravo)});
}

TEST_F(CQtScreenWindowsTest, FullScreensFollowTheContainersSize) {
    ASSERT_EQ(m_app.ReloadScreens(), 0);
    m_container->resize(700, 400);
    EXPECT_EQ(Frame("BRAVO")->geometry(), QRect(0, 0, 700, 400));
    // ZULU has not been shown yet, but a hidden full screen must be resized as well; the popup
    // keeps its size.
    EXPECT_EQ(Frame("ZULU")->geometry(), QRect(0, 0, 700, 400));
    EXPECT_EQ(Frame("POP")->size(), QSize(130, 80 + CChildFrame::CaptionHeight()));
}

}  // namespace
