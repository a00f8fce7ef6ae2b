#include "runtime/ui/CMainFrame.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QStatusBar>
#include <QTest>

#include "model/NotificationIds.h"
#include "model/RuntimeServices.h"
#include "runtime/ui/CChildFrameArea.h"
#include "runtime/ui/CMainStatusBar.h"
#include "runtime/ui/CPositionNotRespondingDlg.h"
#include "tests/runtime_ui/DialogTestUtil.h"

namespace {

class CMainFrameTest : public testing::Test {
protected:
    // Handles what was posted to the frame.
    static void Deliver() { QCoreApplication::sendPostedEvents(); }

    CMainFrame m_frame;
};

TEST_F(CMainFrameTest, WindowHoldsTheBarsAndTheScreenContainerByTheirIds) {
    const auto windows = QApplication::topLevelWidgets();
    EXPECT_TRUE(std::any_of(windows.begin(), windows.end(),
                            [](QWidget* w) { return w->objectName() == QLatin1String("CMainFrame"); }));
    EXPECT_TRUE(m_frame.windowFlags().testFlag(Qt::FramelessWindowHint));

    auto& caption = Control<CMainStatusBar>(m_frame, "32782");
    EXPECT_EQ(&caption, m_frame.GetCaptionBar());
    EXPECT_TRUE(caption.isHidden());  // until the start-up shows it

    auto& bottom = Control<QStatusBar>(m_frame, "59393");
    EXPECT_EQ(&bottom, m_frame.statusBar());
    for (const char* pane : {"61446", "61447"}) {
        auto& label = Control<QLabel>(bottom, pane);
        EXPECT_EQ(label.width(), 100) << pane;
        EXPECT_EQ(label.text(), QStringLiteral(" ")) << pane;
    }
    m_frame.SetMessageText("BRAVO");
    EXPECT_EQ(m_frame.GetMessageText(), "BRAVO");

    auto& area = Control<CChildFrameArea>(m_frame, "59648");
    EXPECT_EQ(&area, m_frame.GetChildFrameArea());
    EXPECT_TRUE(area.Frames().isEmpty());
}

TEST_F(CMainFrameTest, PicMessageShowsAtItsPlaceAndGoesAgain) {
    m_frame.Commands().PostNotification(NotifyId::ID_DISPLAY_PIC_MESAGE, 0);
    Deliver();
    CPositionNotRespondingDlg* notice = m_frame.GetPicMessageDialog();
    ASSERT_NE(notice, nullptr);
    EXPECT_TRUE(notice->isVisible());
    EXPECT_EQ(notice->pos(), QPoint(200, 200));

    m_frame.Commands().PostNotification(NotifyId::ID_DESTROY_PIC_MESSAGE, 0);
    Deliver();
    EXPECT_FALSE(notice->isVisible());
}

}  // namespace
