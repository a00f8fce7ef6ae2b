/*
 * Checks that calls made on a worker thread reach the status dialog only when the main thread
 * delivers its posted events. The fixture tests run a batch of calls on a thread, join it, and
 * then flush the queue with sendPostedEvents before reading the widgets. IsShown is the exception:
 * it answers on the calling thread without waiting for the flush. The last test destroys the
 * display while calls are still queued.
 */
#include "runtime/ui/CQtInitStatusDisplay.h"

#include <memory>
#include <thread>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

#include "runtime/core/app/CPositionState.h"
#include "runtime/ui/CInitStatusDlg.h"
#include "tests/runtime_ui/DialogTestUtil.h"
#include "tests/support/CPositionRuntimeGuard.h"

namespace {

class CQtInitStatusDisplayTest : public testing::Test {
protected:
    // Runs the calls on a thread of their own, as the start-up thread does.
    void FromStartUpThread(const std::function<void(CInitStatusDisplay&)>& calls) {
        // Joining before returning keeps the referenced callable alive for the thread and means
        // every call has been made, though not yet applied to the dialog, when the test goes on.
        std::thread([this, &calls] { calls(m_display); }).join();
    }
    CInitStatusDlg& Dialog() { return m_display.Dialog(); }
    QString Activity() { return Control<QLabel>(Dialog(), "1008").text(); }
    QProgressBar& Progress() { return Control<QProgressBar>(Dialog(), "1006"); }

    CPositionRuntimeGuard m_globals;
    CQtInitStatusDisplay m_display{ThePositionState()};
};

TEST_F(CQtInitStatusDisplayTest, TheStartUpThreadsCallsRunInOrderOnTheMainThread) {
    FromStartUpThread([](CInitStatusDisplay& display) {
        display.ShowStatusDialog();
        display.SetActivity(6);
        display.SetProgressRange(1000, 100);
        for (int i = 0; i < 3; ++i) {
            display.StepProgress();
        }
        // Already true here although the dialog becomes visible only after the flush below, so it
        // follows the calls made and not the widget.
        EXPECT_TRUE(display.IsShown());
    });
    // Nothing was touched from the other thread.
    EXPECT_FALSE(Dialog().isVisible());
    QCoreApplication::sendPostedEvents();
    EXPECT_TRUE(Dialog().isVisible());
    EXPECT_EQ(Dialog().pos(), QPoint(200, 200));
    EXPECT_EQ(Activity(), QStringLiteral("Waiting For Computer Interface Card"));
    EXPECT_EQ(Progress().maximum(), 1000);
    // Three steps of 100 from 0 give 300, which also shows that the range was applied before the
    // steps.
    EXPECT_EQ(Progress().value(), 300);

    // The arbitration sets the position directly; an index without a text
    // leaves the activity as it was.
    FromStartUpThread([](CInitStatusDisplay& display) {
        display.SetActivity(0);
        display.SetProgressRange(3000, 1);
        // 2500 lies above the earlier maximum of 1000, so it can only be taken once the new range
        // of 3000 is in force; order matters here.
        display.SetProgressPos(2500);
        display.SetActivity(12);
        display.SetActivity(-1);
    });
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(Activity(), QStringLiteral("Searching For Other Positions"));
    EXPECT_EQ(Progress().value(), 2500);

    // "Exit" asks for the exit and nothing else.
    QTest::mouseClick(&Control<QPushButton>(Dialog(), "1005"), Qt::LeftButton);
    EXPECT_EQ(ThePositionState().GetState(), PS_EXIT_REQUESTED);
    EXPECT_TRUE(Dialog().isVisible());
}

TEST_F(CQtInitStatusDisplayTest, CallsWhileTheWindowIsNotShownDoNothing) {
    auto updates = [](CInitStatusDisplay& display) {
        display.SetActivity(1);
        display.SetProgressRange(40, 4);
        display.StepProgress();
        display.SetProgressPos(20);
    };
    FromStartUpThread(updates);
    QCoreApplication::sendPostedEvents();
    EXPECT_FALSE(Dialog().isVisible());
    EXPECT_FALSE(m_display.IsShown());

    FromStartUpThread([&updates](CInitStatusDisplay& display) {
        display.ShowStatusDialog();
        display.SetActivity(4);
        display.HideStatusDialog();
        EXPECT_FALSE(display.IsShown());
        // These come after the hide in the same batch, so they must be dropped even though the
        // show is still queued ahead of them.
        updates(display);
    });
    QCoreApplication::sendPostedEvents();
    EXPECT_FALSE(Dialog().isVisible());

    // Shown again, the window starts afresh.
    FromStartUpThread([](CInitStatusDisplay& display) { display.ShowStatusDialog(); });
    QCoreApplication::sendPostedEvents();
    EXPECT_TRUE(Dialog().isVisible());
    EXPECT_EQ(Activity(), QStringLiteral("Starting Initialization"));
    // Neither the 40 and 20 from the updates nor activity 4 from the earlier showing may survive
    // into this one.
    EXPECT_EQ(Progress().maximum(), 100);
    EXPECT_EQ(Progress().value(), 0);
}

TEST(CQtInitStatusDisplayLifetimeTest, CallsStillOnTheirWayWhenTheDisplayGoesAreDropped) {
    CPositionRuntimeGuard globals;
    auto display = std::make_unique<CQtInitStatusDisplay>(ThePositionState());
    std::thread([&display] {
        display->ShowStatusDialog();
        display->SetActivity(3);
        display->StepProgress();
    }).join();
    // Nothing has been flushed yet, so all three calls are still queued when the display is
    // destroyed. The test has no expectations: it passes if delivering events afterwards does not
    // touch the dead object.
    display.reset();
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

}  // namespace
