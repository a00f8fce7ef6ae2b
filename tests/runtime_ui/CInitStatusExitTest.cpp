// The status window on the screen and the start-up thread running behind it.
// Kept out of the thread sanitizer's tests: the event loop it runs starts
// Qt's own pooled threads, whose locking the sanitizer cannot see; the
// hand-over of the calls is checked there by the display's own tests.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "runtime/core/CPositionState.h"
#include "runtime/core/cards/CRtLocalCicInfo.h"
#include "runtime/core/startup/CInitStrtThread.h"
#include "runtime/ui/CInitStatusDlg.h"
#include "runtime/ui/CQtInitStatusDisplay.h"
#include "tests/runtime_ui/DialogTestUtil.h"
#include "tests/support/CCapturingTxThread.h"
#include "tests/support/CRecordingServices.h"
#include "tests/support/CRootFolderGuard.h"
#include "tests/support/CRuntimeGlobalsGuard.h"
#include "tests/support/CTempDir.h"

namespace {

// The operator presses "Exit" while the start-up thread waits for the
// interface card: the thread takes the window down and asks the main window
// once for the exit, on the real clock.
TEST(CInitStatusExitTest, ExitWhileTheStartUpWaitsEndsItOnce) {
    CRuntimeGlobalsGuard globals;
    CTempDir root;
    CRootFolderGuard rootGuard(root.Path());
    CRecordingServices log;
    CRtLocalCicInfo localCic;
    CCapturingTxThread tx;
    CQtInitStatusDisplay display(ThePositionState());
    CInitStrtServices services;
    services.errorLog = &log;
    services.notifications = &log;
    services.display = &display;
    services.localCic = &localCic;
    auto thread = MakeInitStrtThread(nullptr, services);
    thread->SetTransmitThread(&tx);
    ASSERT_TRUE(thread->CreateThread());
    thread->ResumeThread();

    // The thread has sent its logon and shows the second of waiting.
    CInitStatusDlg& dialog = display.Dialog();
    ASSERT_TRUE(QTest::qWaitFor([&] {
        return dialog.isVisible() && Control<QLabel>(dialog, "1008").text() ==
                                         QStringLiteral("Waiting For Computer Interface Card");
    }));
    auto& exitButton = Control<QPushButton>(dialog, "1005");
    QTest::mouseClick(&exitButton, Qt::LeftButton);
    QTest::mouseClick(&exitButton, Qt::LeftButton);
    EXPECT_EQ(ThePositionState().GetState(), PS_EXIT_REQUESTED);

    auto exits = [&log] {
        const std::vector<std::string> calls = log.Calls();
        return std::count(calls.begin(), calls.end(), "P32791:0");
    };
    EXPECT_TRUE(QTest::qWaitFor([&] { return exits() == 1 && !dialog.isVisible(); }));
    // Nothing more came until the program stopped the thread.
    EXPECT_TRUE(thread->Stop());
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(exits(), 1);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(ThePositionState().GetState(), PS_EXIT_REQUESTED);
}

}  // namespace
