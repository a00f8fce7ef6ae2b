#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <thread>

#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QThread>
#include <QTimer>

#include "platform/CMessageBox.h"
#include "runtime/core/app/CKelvoNTApp.h"
#include "runtime/core/device/CKelvoThread.h"
#include "runtime/ui/CCicNotRespondingDlg.h"
#include "runtime/ui/CWidgetMessageBoxHost.h"
#include "tests/runtime_ui/DialogTestUtil.h"
#include "tests/support/CRecordingProcessLauncher.h"
#include "tests/support/WaitFor.h"

namespace {

// Drives the first modal window that shows on the main thread, from inside
// its own event loop.
class CModalDriver {
public:
    explicit CModalDriver(std::function<void(QWidget&)> drive) : m_drive(std::move(drive)) {
        m_timer.setInterval(5);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            if (QWidget* modal = QApplication::activeModalWidget(); modal != nullptr && !m_driven) {
                m_driven = true;
                m_drive(*modal);
            }
        });
        m_timer.start();
    }
    bool Driven() const { return m_driven; }

private:
    std::function<void(QWidget&)> m_drive;
    QTimer m_timer;
    bool m_driven = false;
};

// Asks on a worker thread and lets the main thread serve until it answers.
int AskFromWorker(const std::function<int()>& ask) {
    std::future<int> answer = std::async(std::launch::async, ask);
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return answer.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }, 10000));
    return answer.get();
}

class CWidgetMessageBoxHostWorkerTest : public testing::Test {
protected:
    std::shared_ptr<CWidgetMessageBoxHost> m_host = std::make_shared<CWidgetMessageBoxHost>();
    CMessageBox::Scope m_scope{m_host};
};

TEST_F(CWidgetMessageBoxHostWorkerTest, AWorkersDialogRunsOnTheMainThreadWhileTheWorkerWaits) {
    // Each of the dialog's three answers reaches the worker.
    struct SCase {
        const char* button;
        int expected;
    };
    for (const SCase& c : {SCase{"1", IDOK}, SCase{"2", IDCANCEL}, SCase{"1002", 1002}}) {
        std::atomic<QThread*> ranOn{nullptr};
        CModalDriver driver([&c](QWidget& dialog) {
            EXPECT_EQ(dialog.objectName(), QStringLiteral("138"));
            auto& button = Control<QPushButton>(dialog, c.button);
            EXPECT_TRUE(button.isVisible()) << c.button;
            QTest::mouseClick(&button, Qt::LeftButton);
        });
        // The worker hands over how the dialog is built; the main thread
        // builds and runs it.
        const int answer = AskFromWorker([&ranOn] {
            return CMessageBox::RunModal(CCicNotRespondingDlg::IDD, "", IDOK, [&ranOn] {
                ranOn = QThread::currentThread();
                return CCicNotRespondingDlg::RunWithDiagnostics(nullptr);
            });
        });
        EXPECT_EQ(answer, c.expected) << c.button;
        EXPECT_TRUE(driver.Driven());
        EXPECT_EQ(ranOn.load(), QApplication::instance()->thread());
    }
}

TEST_F(CWidgetMessageBoxHostWorkerTest, AWorkersMessageBoxShowsOnTheMainThread) {
    CModalDriver driver([](QWidget& widget) {
        auto& box = dynamic_cast<QMessageBox&>(widget);
        EXPECT_EQ(box.text(), QStringLiteral("Caf\u00e9"));
        QTest::mouseClick(&Control<QPushButton>(box, "7"), Qt::LeftButton);
    });
    EXPECT_EQ(AskFromWorker([] { return CMessageBox::Show("Caf\xe9", "Title", MessageButtons::YesNo); }),
              IDNO);
}

TEST_F(CWidgetMessageBoxHostWorkerTest, GoingDownAnswersWaitingAndLaterWorkersWithoutAWindow) {
    std::atomic<int> dialogsRun{0};
    const std::function<int()> runDialog = [&dialogsRun] {
        ++dialogsRun;
        return IDOK;
    };
    // The main thread is busy (stopping the workers, say) and serves nothing.
    std::promise<int> asked;
    std::thread worker([&asked, &runDialog] {
        asked.set_value(CMessageBox::RunModal(CCicNotRespondingDlg::IDD, "", IDOK, runDialog));
    });
    std::future<int> answer = asked.get_future();
    EXPECT_TRUE(WaitFor([this] { return m_host->WaitingThreads() == 1; }));
    EXPECT_EQ(answer.wait_for(std::chrono::milliseconds(0)), std::future_status::timeout);
    CMessageBox::ReleaseWaitingThreads();
    worker.join();
    // The answer Escape gives: Exit.
    EXPECT_EQ(answer.get(), IDCANCEL);
    EXPECT_EQ(m_host->WaitingThreads(), 0U);

    // Later questions from workers are answered at once the same way.
    int later[2] = {};
    std::thread([&later, &runDialog] {
        later[0] = CMessageBox::RunModal(CCicNotRespondingDlg::IDD, "", IDOK, runDialog);
        later[1] = CMessageBox::Show("Save?", "", MessageButtons::YesNo);
    }).join();
    EXPECT_EQ(later[0], IDCANCEL);
    EXPECT_EQ(later[1], IDNO);

    // The question left queued for the main thread shows nothing.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(dialogsRun, 0);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

// A start-up thread that asks the operator as it starts, as it does when
// the interface card does not answer.
class CAskingWorker final : public CKelvoThread {
public:
    CAskingWorker(CCICard* device, std::atomic<int>* answer) : CKelvoThread(device), m_answer(answer) {}

protected:
    int Run() override {
        *m_answer = CMessageBox::RunModal(CCicNotRespondingDlg::IDD, "", IDOK, [] { return IDOK; });
        return CKelvoThread::Run();
    }

private:
    std::atomic<int>* m_answer;
};

// The program goes down while its start-up thread waits for the answer and
// the main thread, busy stopping the workers, serves no question: the
// thread gets Exit and stops at once instead of holding the stop up.
TEST_F(CWidgetMessageBoxHostWorkerTest, ShuttingDownFreesAStartUpThreadWaitingForTheOperator) {
    CRecordingProcessLauncher launcher;
    CKelvoNTApp app(launcher);
    std::atomic<int> answer{0};
    auto plainWorker = [](CCICard* device) { return MakeWorker<CKelvoThread>(device); };
    app.SetThreadFactories({[&answer](CCICard* device) { return MakeWorker<CAskingWorker>(device, &answer); },
                            plainWorker,
                            plainWorker,
                            {}});
    ASSERT_TRUE(app.StartWorkerThreads());
    app.ResumeStartUpThreads();
    ASSERT_TRUE(WaitFor([this] { return m_host->WaitingThreads() == 1; }));

    const auto start = std::chrono::steady_clock::now();
    app.ShutDown();
    // Well inside the bounded wait a stuck worker would use up.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));
    EXPECT_EQ(answer.load(), IDCANCEL);
    const std::vector<std::string> order = app.GetStopOrder();
    EXPECT_NE(std::find(order.begin(), order.end(), "start-up"), order.end());
}

}  // namespace
