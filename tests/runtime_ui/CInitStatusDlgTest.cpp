/*
 * Checks the start-up's status window with its activity text, progress bar and Exit button. Text
 * and progress calls take effect only between ShowStatus and HideStatus, and a new show puts the
 * starting values back. Exit does not close the window but sets PS_EXIT_REQUESTED in the position
 * state, which the start-up acts on; a plain close() is obeyed.
 */
#include "runtime/ui/CInitStatusDlg.h"

#include <functional>

#include <gtest/gtest.h>

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

#include "runtime/core/app/CPositionState.h"
#include "tests/runtime_ui/DialogTestUtil.h"
#include "tests/support/CPositionRuntimeGuard.h"

namespace {

class CInitStatusDlgTest : public testing::Test {
protected:
    QString Activity() { return Control<QLabel>(m_dialog, "1008").text(); }
    QProgressBar& Progress() { return Control<QProgressBar>(m_dialog, "1006"); }

    // Comes before the dialog, which works on ThePositionState(): the guard is built first and
    // destroyed only after the dialog is gone.
    CPositionRuntimeGuard m_globals;
    CInitStatusDlg m_dialog{ThePositionState()};
};

TEST_F(CInitStatusDlgTest, ShowsOnTopAtItsPlaceWithTheStartingTexts) {
    EXPECT_FALSE(m_dialog.isVisible());
    // True means this call brought the window up; a call while it is up returns false and keeps
    // the current text, as the end of this test checks.
    EXPECT_TRUE(m_dialog.ShowStatus());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_dialog));
    EXPECT_EQ(m_dialog.objectName(), QStringLiteral("141"));
    EXPECT_EQ(m_dialog.windowTitle(), QStringLiteral("Initialization Status"));
    EXPECT_EQ(m_dialog.parentWidget(), nullptr);
    EXPECT_FALSE(m_dialog.isModal());
    EXPECT_TRUE(m_dialog.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_EQ(m_dialog.pos(), QPoint(200, 200));
    // 187 x 94 dialog units of the 10-point template font.
    EXPECT_EQ(m_dialog.size(), QSize(327, 188));
    EXPECT_EQ(Control<QLabel>(m_dialog, "IDC_STATIC").text(), QStringLiteral("Activity:"));
    EXPECT_EQ(Activity(), QStringLiteral("Starting Initialization"));
    EXPECT_EQ(Control<QPushButton>(m_dialog, "1005").text(), QStringLiteral("Exit"));
    EXPECT_EQ(Progress().geometry(), QRect(61, 86, 210, 28));
    EXPECT_FALSE(Progress().isTextVisible());
    ExpectNamedControls(m_dialog);

    // Shown again while up: nothing changes.
    m_dialog.SetActivityText(QStringLiteral("Searching For Other Positions"));
    EXPECT_FALSE(m_dialog.ShowStatus());
    EXPECT_EQ(Activity(), QStringLiteral("Searching For Other Positions"));
}

TEST_F(CInitStatusDlgTest, ProgressStepsWrapsAndStaysInItsRange) {
    m_dialog.ShowStatus();
    EXPECT_EQ(Progress().minimum(), 0);
    EXPECT_EQ(Progress().maximum(), 100);
    EXPECT_EQ(Progress().value(), 0);

    struct SCase {
        const char* what;
        std::function<void(CInitStatusDlg&)> act;
        int max;
        int value;
    };
    // The cases run in order on one dialog, each starting from the range and position the one
    // before left, so they cannot be reordered or run alone. From 1000 of 1000 a step of 100 would
    // reach 1100, past the end, and the bar shows 100. Cutting the range to 9 pulls position 1000
    // down to 9.
    const SCase cases[] = {
        {"range 0..1000 step 100", [](CInitStatusDlg& d) { d.SetProgressRange(1000, 100); }, 1000, 0},
        {"ten steps fill the bar",
         [](CInitStatusDlg& d) {
             for (int i = 0; i < 10; ++i) {
                 d.StepProgress();
             }
         },
         1000, 1000},
        {"a step past the end starts over", [](CInitStatusDlg& d) { d.StepProgress(); }, 1000, 100},
        {"a position past the end is the end", [](CInitStatusDlg& d) { d.SetProgressPos(4321); }, 1000, 1000},
        {"a smaller range keeps the position inside", [](CInitStatusDlg& d) { d.SetProgressRange(9, 1); }, 9,
         9},
        {"a position below the start is the start", [](CInitStatusDlg& d) { d.SetProgressPos(-5); }, 9, 0},
        {"the arbitration window sets the position",
         [](CInitStatusDlg& d) {
             d.SetProgressRange(3000, 1);
             d.SetProgressPos(1234);
         },
         3000, 1234},
    };
    for (const SCase& c : cases) {
        c.act(m_dialog);
        EXPECT_EQ(Progress().maximum(), c.max) << c.what;
        EXPECT_EQ(Progress().value(), c.value) << c.what;
    }
}

TEST_F(CInitStatusDlgTest, UpdatesWhileNotShownDoNothingAndAShowStartsAfresh) {
    auto updateAll = [this] {
        m_dialog.SetActivityText(QStringLiteral("Initializing QEL Cards"));
        m_dialog.SetProgressRange(500, 50);
        m_dialog.StepProgress();
        m_dialog.SetProgressPos(77);
    };
    updateAll();
    EXPECT_FALSE(m_dialog.isVisible());
    EXPECT_NE(Activity(), QStringLiteral("Initializing QEL Cards"));
    EXPECT_NE(Progress().maximum(), 500);

    m_dialog.ShowStatus();
    m_dialog.SetActivityText(QStringLiteral("Waiting For Initialization"));
    m_dialog.SetProgressRange(30, 1);
    m_dialog.StepProgress();
    m_dialog.HideStatus();
    EXPECT_FALSE(m_dialog.isVisible());
    // These updates are dropped, not kept for later: after the next show the text is the starting
    // one and the bar stands at 0 of 100, not at 77 of 500.
    updateAll();

    m_dialog.ShowStatus();
    EXPECT_EQ(Activity(), QStringLiteral("Starting Initialization"));
    EXPECT_EQ(Progress().maximum(), 100);
    EXPECT_EQ(Progress().value(), 0);
    // A new bar steps by ten.
    m_dialog.StepProgress();
    // The step size is reset too: steps of 1 were in force before the hide, yet one step now moves
    // the bar from 0 to 10.
    EXPECT_EQ(Progress().value(), 10);
}

TEST_F(CInitStatusDlgTest, ExitOnlyAsksForTheExitAndNothingElseClosesTheWindow) {
    // A known state before the keys, so that Enter or Escape acting as Exit would show as a change
    // to it.
    ThePositionState().SetState(PS_WAITING_FOR_INIT);
    m_dialog.ShowStatus();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_dialog));

    // Enter and Escape choose nothing.
    QTest::keyClick(&m_dialog, Qt::Key_Return);
    QTest::keyClick(&m_dialog, Qt::Key_Escape);
    EXPECT_TRUE(m_dialog.isVisible());
    EXPECT_EQ(ThePositionState().GetState(), PS_WAITING_FOR_INIT);

    auto& exitButton = Control<QPushButton>(m_dialog, "1005");
    QTest::mouseClick(&exitButton, Qt::LeftButton);
    EXPECT_EQ(ThePositionState().GetState(), PS_EXIT_REQUESTED);
    // The start-up closes the window once it sees the request.
    EXPECT_TRUE(m_dialog.isVisible());
    // The window stays up after the request, so the operator can click again; the second click
    // leaves the state as it is.
    QTest::mouseClick(&exitButton, Qt::LeftButton);
    EXPECT_EQ(ThePositionState().GetState(), PS_EXIT_REQUESTED);
}

// The program quitting closes every window: this one does not hold the
// quit up.
TEST_F(CInitStatusDlgTest, TheProgramsCloseOfItsWindowsClosesIt) {
    m_dialog.ShowStatus();
    // QWidget::close() returns true only when the window accepts the close. The ShowStatus below
    // returns true again, so a window closed this way counts as not shown and can come back
    // without a HideStatus in between.
    EXPECT_TRUE(m_dialog.close());
    EXPECT_FALSE(m_dialog.isVisible());
    EXPECT_TRUE(m_dialog.ShowStatus());
}

}  // namespace
