/*
 * Checks that work started on other threads changes the main frame's caption bar and bottom bar
 * only on the main thread. Workers call the error log host or post notifications, the test joins
 * them, and sendPostedEvents then runs the queued work on the main thread, where the results are
 * read.
 */
#include <atomic>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include <QCoreApplication>

#include "model/NotificationIds.h"
#include "runtime/core/app/CPositionState.h"
#include "runtime/diag/CErrorLogHost.h"
#include "runtime/ui/CMainFrame.h"
#include "runtime/ui/CMainStatusBar.h"
#include "tests/support/CPositionRuntimeGuard.h"
#include "tests/support/CRootFolderGuard.h"
#include "tests/support/CTempDir.h"

namespace {

class CMainFrameThreadsTest : public testing::Test {
protected:
    CTempDir m_root;
    // Takes its path from m_root, so it must be declared after it; the frame comes last and is
    // therefore destroyed before the folder and globals it was built on.
    CRootFolderGuard m_rootGuard{m_root.Path()};
    CPositionRuntimeGuard m_globals;
    CMainFrame m_frame;
};

TEST_F(CMainFrameThreadsTest, ErrorLogClearsTheCaptionBarsCountsOnTheMainThread) {
    CMainStatusBar& bar = *m_frame.GetCaptionBar();
    m_frame.ShowCaptionBar();
    bar.RaiseAlarm(CMainStatusBar::AlarmError);
    bar.RaiseAlarm(CMainStatusBar::AlarmCaution);
    CErrorLogHost& host = m_frame.ErrorLogHost();
    std::thread worker([&host] { host.ClearStatusBarAlarms(); });
    worker.join();
    EXPECT_EQ(bar.GetErrorAlarmCount(), 1U);  // not touched from the worker
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(bar.GetErrorAlarmCount(), 0U);
    EXPECT_EQ(bar.GetCautionAlarmCount(), 0U);
}

TEST_F(CMainFrameThreadsTest, NotificationsPostedFromManyThreadsAreAllHandled) {
    // Each worker raises the bell three times and asks for the bottom bar;
    // the frame handles every post on the main thread.
    ThePositionState().SetState(PS_DEMO_MODE);
    constexpr int kWorkers = 8;
    std::vector<std::thread> workers;
    for (int i = 0; i < kWorkers; ++i) {
        workers.emplace_back([this] {
            for (int n = 0; n < 3; ++n) {
                m_frame.Commands().PostNotification(NotifyId::BackupCautionAlarmEnabled, 0);
            }
            m_frame.Commands().PostNotification(32841, 0);
        });
    }
    for (std::thread& worker : workers) {
        // With every worker joined, all 8 x (3 + 1) = 32 posts are queued before the single flush.
        worker.join();
    }
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(m_frame.GetCaptionBar()->GetAlarmBellState(), CMainStatusBar::BellYellow);
    // The count is no tally of posts: 24 bell notifications are expected to leave it at 2.
    EXPECT_EQ(m_frame.GetCaptionBar()->GetCautionAlarmCount(), 2U);
    EXPECT_EQ(m_frame.GetPaneText(61447), QStringLiteral("Demo Mode"));
}

}  // namespace
