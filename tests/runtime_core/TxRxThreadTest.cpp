#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <deque>
#include <fstream>
#include <mutex>
#include <thread>

#include "cicdev/CProcessorShareLimit.h"
#include "platform/CardPacket.h"
#include "platform/Log.h"
#include "runtime/core/app/CPositionState.h"
#include "runtime/core/device/CCICard.h"
#include "runtime/core/device/CRxPcktDQThread.h"
#include "runtime/core/device/CTxPcktNQThread.h"
#include "tests/support/CLogCapture.h"
#include "tests/support/CPinnedToOneProcessor.h"
#include "tests/support/CPositionRuntimeGuard.h"
#include "tests/support/CRecordingServices.h"
#include "tests/support/CTempDir.h"
#include "tests/support/CardPacketBuilder.h"
#include "tests/support/WaitFor.h"

using namespace std::chrono_literals;

namespace {

// A card device that refuses a given number of sends and serves reads from
// a list of packets.
class CFakeCard : public CCICard {
public:
    int IsOpen() override { return 1; }
    int SendPacket(const uint8_t* packet, int) override {
        std::lock_guard guard(m_lock);
        ++m_attempts;
        if (m_refusals > 0) {
            --m_refusals;
            return 0;
        }
        m_sent.emplace_back(packet,
                            packet + CardPacket::TotalSize(std::span(packet, CardPacket::kHeaderSize)));
        return 1;
    }
    int ReadPacket(uint8_t* buffer, uint32_t wait) override {
        {
            std::lock_guard guard(m_lock);
            if (!m_inbound.empty()) {
                std::copy(m_inbound.front().begin(), m_inbound.front().end(), buffer);
                m_inbound.pop_front();
                return 1;
            }
            if (m_disconnected) {
                return 0;
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(std::min<uint32_t>(wait, 5)));
        return 0;
    }
    int IsDisconnected() override {
        std::lock_guard guard(m_lock);
        return m_disconnected ? 1 : 0;
    }
    int IsCam() override { return 0; }

    void Inject(std::vector<uint8_t> p) {
        std::lock_guard guard(m_lock);
        m_inbound.push_back(std::move(p));
    }
    size_t SentCount() {
        std::lock_guard guard(m_lock);
        return m_sent.size();
    }
    int Attempts() {
        std::lock_guard guard(m_lock);
        return m_attempts;
    }

    std::mutex m_lock;
    int m_refusals = 0;
    int m_attempts = 0;
    bool m_disconnected = false;
    std::vector<std::vector<uint8_t>> m_sent;
    std::deque<std::vector<uint8_t>> m_inbound;
};

struct RetryCase {
    const char* name;
    int refusals;
    size_t delivered;
    int attempts;
};

// The receive thread's routing, one row per opcode range with the sub-types
// it takes; the first row that matches wins and anything else goes to the
// background diagnostics thread.
struct RouteRow {
    uint8_t first;
    uint8_t last;
    uint32_t subtypes;  // bit n set: sub-type n matches
    ERxRoute route;
};
constexpr uint32_t kAnySubtype = 0xFFFFFFFFu;
// clang-format off
constexpr RouteRow kRouteTable[] = {
    {0x80, 0x85, kAnySubtype, ERxRoute::startUp},
    {0x87, 0x87, kAnySubtype, ERxRoute::startUp},
    {0x89, 0x8E, kAnySubtype, ERxRoute::startUp},
    {0x99, 0x99, kAnySubtype, ERxRoute::startUp},
    {0x94, 0x94, 0x1F9u,      ERxRoute::startUp},  // sub-types 0 and 3 to 8
    {0x9C, 0x9C, kAnySubtype, ERxRoute::startUp},
    {0x9E, 0x9E, kAnySubtype, ERxRoute::startUp},
    {0x20, 0x5F, kAnySubtype, ERxRoute::status},
    {0x07, 0x07, kAnySubtype, ERxRoute::status},
    {0xE1, 0xE1, 0x1u,        ERxRoute::status},   // sub-type 0 only
    {0x0B, 0x0B, kAnySubtype, ERxRoute::status},
};
// clang-format on

ERxRoute RouteFromTable(int opcode, int subtype) {
    for (const RouteRow& row : kRouteTable) {
        if (opcode >= row.first && opcode <= row.last && ((row.subtypes >> subtype) & 1u) != 0) {
            return row.route;
        }
    }
    return ERxRoute::diagnostics;
}

}  // namespace

TEST(RxRoutingTest, EveryOpcodeAndSubtype) {
    for (int opcode = 0; opcode < 256; ++opcode) {
        for (int subtype = 0; subtype < 32; ++subtype) {
            ASSERT_EQ(RouteOfPacket(static_cast<uint8_t>(opcode), static_cast<uint8_t>(subtype)),
                      RouteFromTable(opcode, subtype))
                << std::hex << opcode << " " << subtype;
        }
    }
    // The rows called out one by one.
    EXPECT_EQ(RouteOfPacket(0x86, 0), ERxRoute::diagnostics);
    EXPECT_EQ(RouteOfPacket(0x88, 0), ERxRoute::diagnostics);
    EXPECT_EQ(RouteOfPacket(0x85, 0), ERxRoute::startUp);
    EXPECT_EQ(RouteOfPacket(0x87, 0), ERxRoute::startUp);
    EXPECT_EQ(RouteOfPacket(0x94, 1), ERxRoute::diagnostics);
    EXPECT_EQ(RouteOfPacket(0xE1, 1), ERxRoute::diagnostics);
    EXPECT_EQ(RouteOfPacket(0x5F, 0), ERxRoute::status);
    EXPECT_EQ(RouteOfPacket(0x60, 0), ERxRoute::diagnostics);
}

TEST(TxThreadTest, RetriesAndDemoMode) {
    const std::vector<RetryCase> cases = {
        {"accepted at once", 0, 1, 1},
        {"fifth try", 4, 1, 5},
        {"five refusals drop it", 5, 0, 5},
    };
    CPositionRuntimeGuard globals;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ThePositionState().SetState(PS_RUNNING);
        CFakeCard card;
        card.m_refusals = c.refusals;
        auto tx = MakeWorker<CTxPcktNQThread>(&card, CTransmitServices{&ThePositionState(), {}});
        tx->SetRetryWait(1ms);
        ASSERT_TRUE(tx->CreateThread());
        EXPECT_EQ(tx->SendPacket(CardPacketOf(0x10, 0, {0, 0}), 10), 1);
        // The thread sends in order: once a second packet went out, the
        // first one is done with and is never tried again.
        EXPECT_EQ(tx->SendPacket(CardPacketOf(0x11, 0, {0, 0}), 10), 1);
        ASSERT_TRUE(WaitFor([&] { return card.SentCount() == c.delivered + 1; }));
        EXPECT_EQ(card.Attempts(), c.attempts + 1);
        std::lock_guard guard(card.m_lock);
        EXPECT_EQ(CardPacket::Opcode(card.m_sent.back()), 0x11);
    }

    // Demo Mode: nothing is queued, so the next packet after it is the
    // first to reach the card.
    ThePositionState().SetState(PS_DEMO_MODE);
    CFakeCard card;
    auto tx = MakeWorker<CTxPcktNQThread>(&card, CTransmitServices{&ThePositionState(), {}});
    ASSERT_TRUE(tx->CreateThread());
    EXPECT_EQ(tx->SendPacket(CardPacketOf(0x10, 0, {0, 0}), 10), 1);
    EXPECT_TRUE(tx->IsTransmitQueueEmpty());
    ThePositionState().SetState(PS_RUNNING);
    EXPECT_EQ(tx->SendPacket(CardPacketOf(0x11, 0, {0, 0}), 10), 1);
    ASSERT_TRUE(WaitFor([&] { return card.SentCount() == 1; }));
    EXPECT_EQ(card.Attempts(), 1);
    {
        std::lock_guard guard(card.m_lock);
        EXPECT_EQ(CardPacket::Opcode(card.m_sent.front()), 0x11);
    }
}

// A packet sent just as the thread has found its queue empty, before it
// waits, goes out at once. The idle wait is an hour here: only a thread
// that does not sit in it delivers the packet.
TEST(TxThreadTest, APacketSentAsTheQueueIsFoundEmptyIsNotLeftToTheIdleWait) {
    CFakeCard card;
    auto tx = MakeWorker<CTxPcktNQThread>(&card);
    tx->SetIdleWait(1h);
    std::atomic<int> empties{0};
    CTxPcktNQThread* thread = tx.get();
    tx->SetEmptyQueueHook([&empties, thread] {
        if (empties.fetch_add(1) == 0) {
            thread->SendPacket(CardPacketOf(0x10, 0, {0, 0}), 10);
        }
    });
    ASSERT_TRUE(tx->CreateThread());
    tx->ResumeThread();
    EXPECT_TRUE(WaitFor([&card] { return card.SentCount() == 1; }, 30s))
        << "the packet waited for the idle wait to end";
    EXPECT_TRUE(tx->Stop(30s));
}

TEST(TxThreadTest, AudioBusTestStopsOnTelephonePackets) {
    CPositionRuntimeGuard globals;
    int stops = 0;
    uint8_t settings[36] = {};
    settings[8] = 1;
    ThePositionState().SetDiagSettings(settings);
    ThePositionState().SetState(PS_RUNNING);
    CTxPcktNQThread tx(nullptr, {.position = &ThePositionState(), .stopAudioBusTest = [&stops] { ++stops; }});
    tx.CheckAudioBusTest(CardPacketOf(0x10, 1, {0, 0}));
    tx.CheckAudioBusTest(CardPacketOf(0x10, 2, {0, 0}));
    tx.CheckAudioBusTest(CardPacketOf(0x20, 1, {0, 0}));
    EXPECT_EQ(stops, 1);
}

TEST(RxThreadTest, RoutesLogsAndReportsALostDevice) {
    CTempDir dir;
    const std::string log = (dir / "Messages.txt").string();
    CRecordingServices services;
    CFakeCard card;
    CKelvoThread startUp, status, diagnostics;  // never started: their queues collect the posts
    auto rx = MakeWorker<CRxPcktDQThread>(&card, log);
    ASSERT_TRUE(rx->IsLogOpen());
    rx->SetRoutes(&startUp, &status, &diagnostics);

    card.Inject(CardPacketOf(0x81, 0, {0, 0}));
    card.Inject(CardPacketOf(0x32, 5, {0, 0, 2, 7}));  // line number - 1, count
    card.Inject(CardPacketOf(0x32, 4, {0, 0}));
    card.Inject(CardPacketOf(0x60, 0, {0, 0}));
    ASSERT_TRUE(rx->CreateThread());
    rx->ResumeThread();
    ASSERT_TRUE(WaitFor([&] { return diagnostics.InboundQueue().GetCount() == 1; }));
    EXPECT_EQ(startUp.InboundQueue().GetCount(), 1);
    EXPECT_EQ(status.InboundQueue().GetCount(), 2);
    EXPECT_EQ(rx->GetLoggedLineCount(), 1);
    // The loop asked for raised scheduling before it read anything.
    EXPECT_NE(rx->SchedulingKind(), CThreadScheduling::EKind::inherited);

    {
        std::lock_guard guard(card.m_lock);
        card.m_disconnected = true;
    }
    ASSERT_TRUE(WaitFor([&] { return !services.Calls().empty(); }));
    EXPECT_TRUE(rx->Stop(2000ms));
    EXPECT_EQ(services.Calls(), std::vector<std::string>{"P0:0"});  // reported once

    std::ifstream in(log);
    std::string text((std::istreambuf_iterator<char>(in)), {});
    EXPECT_NE(text.find("32 05 from  0x0023 at "), std::string::npos) << text;
    EXPECT_NE(text.find(", Line = 3, Count = 7\n"), std::string::npos) << text;
}

// A card device whose connection is gone (never opened here) fails every
// read at once.
class CClosedCard : public CCICard {
public:
    int ReadPacket(uint8_t* buffer, uint32_t wait) override {
        m_reads.fetch_add(1);
        return CCICard::ReadPacket(buffer, wait);
    }
    std::atomic<uint64_t> m_reads{0};
};

// The receive thread runs above the position's other threads: reads that
// fail at once must not become a loop that keeps them from the processor.
TEST(RxThreadTest, ReadsThatFailAtOnceAreNotRepeatedInALoop) {
    CTempDir dir;
    CClosedCard card;
    auto rx = MakeWorker<CRxPcktDQThread>(&card, (dir / "Messages.txt").string());
    rx->SetRaiseScheduling(false);
    ASSERT_TRUE(rx->CreateThread());
    rx->ResumeThread();
    ASSERT_TRUE(WaitFor([&card] { return card.m_reads.load() > 0; }));
    // A pause after each failed read: the next 31 reads have 30 pauses
    // between them, of which 25 must show (the rest spare for a thread kept
    // from the processor between its look at the clock and its read).
    constexpr int kReads = 31;
    const auto start = std::chrono::steady_clock::now();
    const uint64_t before = card.m_reads.load();
    ASSERT_TRUE(WaitFor([&card, before] { return card.m_reads.load() >= before + kReads; }, 30s));
    EXPECT_GE(std::chrono::steady_clock::now() - start, 25 * CRxPcktDQThread::kFailedReadPause);
    EXPECT_TRUE(rx->Stop(2000ms));
}

// A flood that fills a worker's queue makes the receive thread wait for room
// rather than lose a packet; a worker that takes nothing for the whole wait
// costs one wait, then its packets are dropped at once, counted and the
// first logged, until it takes one again.
TEST(RxThreadTest, AFullWorkerQueueIsWaitedForAndAStuckOneCountedAsDrops) {
    CTempDir dir;
    CFakeCard card;
    CKelvoThread status;  // never started: the test takes its packets
    auto rx = MakeWorker<CRxPcktDQThread>(&card, (dir / "Messages.txt").string());
    rx->SetRoutes(nullptr, &status, nullptr);
    const std::vector<uint8_t> busy = CardPacketOf(0x21, 1, {0, 0x15, 0, 1});
    while (status.PostPacket(busy)) {
    }
    const auto dispatch = [&rx](const std::vector<uint8_t>& packet) {
        std::copy(packet.begin(), packet.end(), rx->ReceiveBuffer().begin());
        rx->DispatchRxPacket();
    };
    const std::vector<uint8_t> free = CardPacketOf(0x21, 0, {0, 0x15, 0, 1});
    CLogCapture log;

    // The worker takes a packet while the receive thread waits: nothing lost.
    std::thread worker([&status] {
        std::this_thread::sleep_for(50ms);
        status.NextPacket();
    });
    dispatch(free);
    worker.join();
    EXPECT_EQ(status.InboundQueue().GetCount(), CThreadSafeMsgQueue::kSlots - 1);
    EXPECT_EQ(card.GetReceiveErrors().m_nHandOffDropped, 0u);

    // A worker that takes nothing: one wait, then drops at once.
    dispatch(free);
    EXPECT_EQ(card.GetReceiveErrors().m_nHandOffDropped, 1u);
    const auto start = std::chrono::steady_clock::now();
    dispatch(free);
    EXPECT_LT(std::chrono::steady_clock::now() - start, CRxPcktDQThread::kHandOffWait / 2);
    EXPECT_EQ(card.GetReceiveErrors().m_nHandOffDropped, 2u);
    const std::vector<std::string> lines = log.Take();
    ASSERT_EQ(lines.size(), 1u) << "only the first drop of a route is logged";
    EXPECT_NE(lines[0].find("the status thread's queue stayed full; packet 21 00 from 0x0023 dropped"),
              std::string::npos)
        << lines[0];

    // Once it takes a packet again, the next one is queued.
    status.NextPacket();
    dispatch(free);
    EXPECT_EQ(status.InboundQueue().GetCount(), CThreadSafeMsgQueue::kSlots - 1);
    EXPECT_EQ(card.GetReceiveErrors().m_nHandOffDropped, 2u);
}

// A line packet's log line is written once the packet has gone to the
// status thread (or been dropped), so that the file write never holds up the
// status road; its text stays as it was.
TEST(RxThreadTest, ALinePacketIsHandedOnBeforeItsLogLineIsWritten) {
    CTempDir dir;
    const std::string log = (dir / "Messages.txt").string();
    CFakeCard card;
    CKelvoThread status;  // never started and full: the hand-off waits, then drops
    auto rx = MakeWorker<CRxPcktDQThread>(&card, log);
    rx->SetRoutes(nullptr, &status, nullptr);
    while (status.PostPacket(CardPacketOf(0x21, 1, {0, 0x15, 0, 1}))) {
    }
    // The drop is logged as the hand-off ends: the line must not be yet.
    int loggedAtHandOff = -1;
    SetLogSink([&rx, &loggedAtHandOff](std::string_view) { loggedAtHandOff = rx->GetLoggedLineCount(); });
    const std::vector<uint8_t> line = CardPacketOf(0x32, 5, {0, 0, 2, 7});  // line number - 1, count
    std::copy(line.begin(), line.end(), rx->ReceiveBuffer().begin());
    rx->DispatchRxPacket();
    SetLogSink(nullptr);
    EXPECT_EQ(loggedAtHandOff, 0) << "the line was logged before the packet was handed on";
    EXPECT_EQ(rx->GetLoggedLineCount(), 1);

    std::ifstream in(log);
    const std::string text((std::istreambuf_iterator<char>(in)), {});
    EXPECT_NE(text.find("32 05 from  0x0023 at "), std::string::npos) << text;
    EXPECT_NE(text.find(", Line = 3, Count = 7\n"), std::string::npos) << text;
}

namespace {

// A card device with a packet always waiting: a flood without end. It notes
// the processor time of the thread that reads it.
class CFloodCard : public CCICard {
public:
    explicit CFloodCard(std::vector<uint8_t> packet) : m_packet(std::move(packet)) {}
    int IsOpen() override { return 1; }
    int ReadPacket(uint8_t* buffer, uint32_t) override {
        std::copy(m_packet.begin(), m_packet.end(), buffer);
        m_readerTime.store(CallingThreadProcessorTime());
        return 1;
    }
    int IsDisconnected() override { return 0; }
    int IsCam() override { return 0; }

    const std::vector<uint8_t> m_packet;
    std::atomic<std::chrono::nanoseconds> m_readerTime{};
};

}  // namespace

// The receive thread, raised above the position's other threads, shares one
// processor with them while packets keep coming that its worker does not
// take (dropped at once after one wait): it must leave them a fair share of
// that processor, not only what the kernel spares from a real-time thread
// that never waits (a twentieth).
TEST(RxThreadTest, AFloodLeavesTheOtherThreadsOnItsProcessorTheirShare) {
    const CPinnedToOneProcessor pin;
    ASSERT_TRUE(pin.Pinned());
    CTempDir dir;
    CFloodCard card(CardPacketOf(0x60, 0, {0, 0}));
    CKelvoThread diagnostics;  // never started: it takes nothing
    auto rx = MakeWorker<CRxPcktDQThread>(&card, (dir / "Messages.txt").string());
    rx->SetRoutes(nullptr, nullptr, &diagnostics);
    ASSERT_TRUE(rx->CreateThread());
    rx->ResumeThread();
    ASSERT_TRUE(WaitFor([&card] { return card.GetReceiveErrors().m_nHandOffDropped > 0; }, 60s));
    if (rx->SchedulingKind() == CThreadScheduling::EKind::normal) {
        GTEST_SKIP() << "the receive thread could not be raised (neither real-time scheduling nor a lower "
                        "nice value permitted), so it cannot keep this thread from the processor";
    }

    // This thread stands for the main thread: it works until it has had
    // 100 ms of the processor, while the flood goes on.
    constexpr auto kWork = 100ms;
    const auto start = std::chrono::steady_clock::now();
    const std::chrono::nanoseconds readerBefore = card.m_readerTime.load();
    const std::chrono::nanoseconds ownBefore = CallingThreadProcessorTime();
    while (CallingThreadProcessorTime() - ownBefore < kWork) {
    }
    const auto wall = std::chrono::steady_clock::now() - start;
    const auto reader = card.m_readerTime.load() - readerBefore;
    EXPECT_TRUE(rx->Stop(2000ms));
    // Half of the processor is its share; a thread that never waits would
    // take nineteen twentieths of it.
    EXPECT_LE(reader, wall * 3 / 4) << "the receive thread had "
                                    << std::chrono::duration_cast<std::chrono::milliseconds>(reader).count()
                                    << " ms of the processor in "
                                    << std::chrono::duration_cast<std::chrono::milliseconds>(wall).count()
                                    << " ms";
}
