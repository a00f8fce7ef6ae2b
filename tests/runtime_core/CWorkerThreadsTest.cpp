#include "runtime/core/CWorkerThreads.h"

#include <gtest/gtest.h>

#include <atomic>

#include "runtime/core/CFunctionHndlr.h"
#include "runtime/core/CPositionState.h"
#include "tests/support/CTempDir.h"

using namespace std::chrono_literals;

namespace {

// A worker that, as it ends, sends one last packet through its transmit
// thread: the transmit thread must still be there.
class CSendingOnExit : public CKelvoThread {
public:
    explicit CSendingOnExit(CCICard* device, std::atomic<int>* sentOnExit)
        : CKelvoThread(device), m_sentOnExit(sentOnExit) {}

protected:
    int ExitInstance(int code) override {
        const uint8_t packet[7] = {0xFF, 0xFE, 0, 0, 0x90, 0, 0};
        if (GetTransmitThread() != nullptr && SendPacket(packet, 10) == 1) {
            ++*m_sentOnExit;
        }
        return code;
    }

private:
    std::atomic<int>* m_sentOnExit;
};

}  // namespace

TEST(WorkerThreadsTest, StartLinksAndStopOrder) {
    CTempDir dir;
    std::atomic<int> sentOnExit{0};
    CWorkerThreads::Factories factories{
        [&](CCICard* d) { return MakeWorker<CSendingOnExit>(d, &sentOnExit); },
        [&](CCICard* d) { return MakeWorker<CSendingOnExit>(d, &sentOnExit); },
        [](CCICard* d) { return MakeWorker<CKelvoThread>(d); },
    };
    ThePositionState().SetState(PS_STARTING_LOCAL_INIT);
    {
        CWorkerThreads threads;
        ASSERT_TRUE(threads.Start(nullptr, factories, (dir / "Messages.txt").string()));
        EXPECT_EQ(threads.StartUp()->GetTransmitThread(), threads.SecondTransmit());
        EXPECT_EQ(threads.Diagnostics()->GetTransmitThread(), threads.SecondTransmit());
        EXPECT_EQ(threads.Status()->GetTransmitThread(), nullptr);
        EXPECT_EQ(GetFirstTransmitThread(), threads.FirstTransmit());
        threads.ResumeForStartUp();

        threads.StopAll(2000ms);
        EXPECT_EQ(threads.StopOrder(),
                  (std::vector<std::string>{"receive", "diagnostics", "status", "start-up", "second transmit",
                                            "first transmit"}));
        EXPECT_EQ(GetFirstTransmitThread(), nullptr);
    }
    // Both users of the second transmit thread could still send while ending.
    EXPECT_EQ(sentOnExit.load(), 2);
}

TEST(WorkerThreadsTest, FailedFactoryStopsWhatWasMade) {
    CTempDir dir;
    CWorkerThreads::Factories factories{
        [](CCICard* d) { return MakeWorker<CKelvoThread>(d); },
        [](CCICard*) { return CWorkerPtr<CKelvoThread>(); },
        [](CCICard* d) { return MakeWorker<CKelvoThread>(d); },
    };
    CWorkerThreads threads;
    EXPECT_FALSE(threads.Start(nullptr, factories, (dir / "Messages.txt").string()));
    EXPECT_FALSE(threads.IsStarted());
    EXPECT_EQ(GetFirstTransmitThread(), nullptr);
}
