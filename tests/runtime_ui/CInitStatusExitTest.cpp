// The status window on the screen and the start-up thread running behind it.
// Kept out of the thread sanitizer's tests: the event loop it runs starts
// Qt's own pooled threads, whose locking the sanitizer cannot see; the
// hand-over of the calls is checked there by the display's own tests.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "runtime/core/app/CPositionState.h"
#include "runtime/core/cards/CRtLocalCicInfo.h"
#include "runtime/core/startup/CInitStrtThread.h"
#include "runtime/core/startup/CStartUpTiming.h"
#include "runtime/ui/CInitStatusDlg.h"
#include "runtime/ui/CQtInitStatusDisplay.h"
#include "tests/runtime_ui/DialogTestUtil.h"
#include "tests/support/CCapturingTxThread.h"
#include "tests/support/CPositionRuntimeGuard.h"
#include "tests/support/CRecordingServices.h"
#include "tests/support/CRootFolderGuard.h"
#include "tests/support/CTempDir.h"

namespace {

// The start-up's sleeps held until the operator has asked to exit (or the
// thread is stopped): the thread stays in its second of waiting for the
// interface card however late the GUI thread gets to the window, where on
// the clock a slow machine could let that second pass before the click.
// Waits for packets stay on the real clock.
class CSleepsUntilExit final : public CStartUpTiming {
public:
    explicit CSleepsUntilExit(const CPositionState& position) : m_position(position) {}

    void SetThread(const CKelvoThread* thread) { m_thread.store(thread); }

    void Sleep(uint32_t /*ms*/) override {
        // Only a guard against a hung test, far beyond any GUI delay.
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::minutes(2);
        while (m_position.GetState() != PS_EXIT_REQUESTED && !Stopping() &&
               std::chrono::steady_clock::now() < giveUp) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }

private:
    bool Stopping() const {
        const CKelvoThread* thread = m_thread.load();
        return thread != nullptr && thread->m_nStopFlag.load() != 0;
    }

    const CPositionState& m_position;
    std::atomic<const CKelvoThread*> m_thread{nullptr};
};

// The operator presses "Exit" while the start-up thread waits for the
// interface card: the thread takes the window down and asks the main window
// once for the exit.
TEST(CInitStatusExitTest, ExitWhileTheStartUpWaitsEndsItOnce) {
    CPositionRuntimeGuard globals;
    CTempDir root;
    CRootFolderGuard rootGuard(root.Path());
    CRecordingServices log;
    CRtLocalCicInfo localCic;
    CCapturingTxThread tx;
    CQtInitStatusDisplay display(ThePositionState());
    CSleepsUntilExit timing(ThePositionState());
    CInitStrtServices services;
    services.timing = &timing;
    services.errorLog = &log;
    services.notifications = &log;
    services.display = &display;
    localCic.SetCardTable(&TheCardTable());
    services.localCic = &localCic;
    services.positionState = &ThePositionState();
    auto thread = MakeInitStrtThread(nullptr, services);
    thread->SetTransmitThread(&tx);
    timing.SetThread(thread.get());
    ASSERT_TRUE(thread->CreateThread());
    thread->ResumeThread();

    // The thread has sent its logon and shows the second of waiting.
    CInitStatusDlg& dialog = display.Dialog();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return dialog.isVisible() && Control<QLabel>(dialog, "1008").text() ==
                                             QStringLiteral("Waiting For Computer Interface Card");
        },
        30000));
    auto& exitButton = Control<QPushButton>(dialog, "1005");
    QTest::mouseClick(&exitButton, Qt::LeftButton);
    QTest::mouseClick(&exitButton, Qt::LeftButton);
    EXPECT_EQ(ThePositionState().GetState(), PS_EXIT_REQUESTED);

    auto exits = [&log] {
        const std::vector<std::string> calls = log.Calls();
        return std::count(calls.begin(), calls.end(), "P32791:0");
    };
    EXPECT_TRUE(QTest::qWaitFor([&] { return exits() == 1 && !dialog.isVisible(); }, 30000));
    // Nothing more came until the program stopped the thread.
    EXPECT_TRUE(thread->Stop());
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(exits(), 1);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(ThePositionState().GetState(), PS_EXIT_REQUESTED);
}

}  // namespace
