#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "model/cards/CAdcInfo.h"
#include "model/cards/CPicInfo.h"
#include "model/cards/CTrcInfo.h"
#include "platform/CMessageBox.h"
#include "runtime/core/app/CPositionState.h"
#include "runtime/core/cards/CRtLocalCicInfo.h"
#include "runtime/core/cards/CRtTrcInfo.h"
#include "runtime/core/device/CCICard.h"
#include "runtime/core/startup/CInitStatusDisplay.h"
#include "runtime/core/startup/CInitStrtProcessHndlr.h"
#include "runtime/core/startup/CInitStrtThread.h"
#include "tests/support/CCapturingTxThread.h"
#include "tests/support/CFakeBackgroundDiagnostics.h"
#include "tests/support/CFakeInitStatusDisplay.h"
#include "tests/support/CFakeStartUpTiming.h"
#include "tests/support/CPositionRuntimeGuard.h"
#include "tests/support/CRecordingServices.h"
#include "tests/support/CRootFolderGuard.h"
#include "tests/support/CTempDir.h"
#include "tests/support/CardTableTestUtil.h"
#include "tests/support/ScriptedMessageBoxes.h"
#include "tests/support/WaitFor.h"

namespace {

using Bytes = std::vector<uint8_t>;

// A logon reply (0x8E sub-type 1) with a good status: revision "100",
// hardware revision 1, every self-test bit set.
Bytes MachineLogonReply(uint16_t destination, uint16_t source) {
    return {static_cast<uint8_t>(destination >> 8),
            static_cast<uint8_t>(destination),
            static_cast<uint8_t>(source >> 8),
            static_cast<uint8_t>(source),
            0x8E,
            0x08,
            6,
            '1',
            '0',
            '0',
            1,
            0xFF,
            0xFF};
}

const Bytes kCicReply = MachineLogonReply(0xFFFE, 0xFFFE);
// The own PIC at cage 0 slot 2 answers with its hardware id (3) on top.
const Bytes kPicReply = MachineLogonReply(0xFFFD, 0x3002);
const Bytes kCicLogon = {0xFF, 0xFE, 0xFF, 0xFE, 0x8E, 0x00, 0x00};
const Bytes kPicLogon = {0xFF, 0xFD, 0xFF, 0xFD, 0x8E, 0x00, 0x00};

std::vector<std::string> Posts(const CRecordingServices& services) {
    std::vector<std::string> posts;
    for (const std::string& call : services.Calls()) {
        if (call[0] == 'P') {
            posts.push_back(call);
        }
    }
    return posts;
}

int CountOf(const std::vector<std::string>& calls, const std::string& call) {
    return static_cast<int>(std::count(calls.begin(), calls.end(), call));
}

// The start-up machine on a test clock, with the program's card table (a
// PIC "POS1" at cage 0 slot 2, a TRC at slot 5), a capturing transmit
// thread and a scripted dialog host. The thread is not started: a test runs
// the steps itself.
class InitStrtMachineTest : public ::testing::Test {
protected:
    InitStrtMachineTest() {
        // The guard empties the card table but keeps the system map's settings.
        TheCardTable().m_qelInfo = CQelInfo();
        AddCardDefinition<CPicInfo>("POS1", 0, 2);
        AddCardDefinition<CTrcInfo>("CH1", 0, 5);
        TheCardTable().BuildCardTable(&TheCardTable());
        m_thread = std::make_unique<CInitStrtThread>(nullptr, Services());
        m_thread->SetTransmitThread(&m_tx);
    }

    CInitStrtServices Services() {
        CInitStrtServices services;
        services.errorLog = &m_log;
        services.notifications = &m_log;
        services.timing = &m_timing;
        services.display = &m_display;
        services.diagnostics = &m_diagnostics;
        m_localCic.SetCardTable(&TheCardTable());
        services.localCic = &m_localCic;
        services.positionState = &ThePositionState();
        return services;
    }

    CInitStrtProcessHndlr& Handler() { return *m_thread->GetHandler(); }
    CPositionState& Position() { return ThePositionState(); }
    void Queue(const Bytes& packet) { ASSERT_TRUE(m_thread->PostPacket(packet)); }
    void Step() { Handler().ProcessStep(); }
    // Runs steps until the state is not `state` (at most `limit` steps).
    void StepWhile(int state, int limit = 50) {
        for (int i = 0; i < limit && Position().GetState() == state; ++i) {
            Step();
        }
    }
    // Steps 0 to 2 with a CIC and a PIC that answer at once.
    void LogOn() {
        Step();
        Queue(kCicReply);
        Step();
        Queue(kPicReply);
        Step();
        ASSERT_EQ(Position().GetState(), PS_SCP_ARBITRATION);
    }

    CPositionRuntimeGuard m_globals;
    CClockGuard m_clock{5000, 1'700'000'000};
    CRecordingServices m_log;
    CFakeStartUpTiming m_timing{m_clock};
    CFakeInitStatusDisplay m_display;
    CFakeBackgroundDiagnostics m_diagnostics;
    CRtLocalCicInfo m_localCic;
    std::shared_ptr<CScriptedMessageBoxHost> m_host = MakeScriptedMessageBoxHost();
    CMessageBox::Scope m_hostScope{m_host};
    CCapturingTxThread m_tx;
    std::unique_ptr<CInitStrtThread> m_thread;
};

TEST(InitActivityTextTest, NamesEveryActivityAndNothingBeyond) {
    EXPECT_EQ(InitActivityText(0), "Searching For Other Positions");
    EXPECT_EQ(InitActivityText(6), "Waiting For Computer Interface Card");
    EXPECT_EQ(InitActivityText(11), "CAM Rebooting");
    EXPECT_EQ(InitActivityText(12), "");
    EXPECT_EQ(InitActivityText(-1), "");
}

TEST_F(InitStrtMachineTest, StartSendsTheCicLogonAndShowsASecondOfProgress) {
    Step();

    EXPECT_EQ(Position().GetState(), PS_CIC_LOGON);
    ASSERT_EQ(m_tx.m_packets.size(), 1u);
    EXPECT_EQ(m_tx.m_packets[0], kCicLogon);
    EXPECT_EQ(m_localCic.GetStartupState(), 1);
    EXPECT_EQ(m_timing.SleptMs(), 1000u);
    const auto calls = m_display.Calls();
    ASSERT_GE(calls.size(), 3u);
    EXPECT_EQ(calls[0], "show");
    EXPECT_EQ(calls[1], "activity:6");
    EXPECT_EQ(calls[2], "range:1000/100");
    EXPECT_EQ(CountOf(calls, "step"), 10);
    EXPECT_EQ(Posts(m_log), (std::vector<std::string>{"P32847:0"}));
}

// What the position does when the local interface card does not answer its
// logon, by the queue it finds and the operator's answer to dialog 138.
struct SCicFailureCase {
    const char* name;
    std::vector<Bytes> queued;
    int answer;
    std::vector<std::string> posts;  // after the logon request went out
};

class InitStrtCicFailureTest : public InitStrtMachineTest,
                               public ::testing::WithParamInterface<SCicFailureCase> {};

TEST_P(InitStrtCicFailureTest, AsksDialog138AndEndsInDemoMode) {
    const SCicFailureCase& c = GetParam();
    Step();
    m_log.Clear();
    for (const Bytes& packet : c.queued) {
        Queue(packet);
    }
    m_host->SetNextAnswer(c.answer);

    Step();

    EXPECT_EQ(Position().GetState(), PS_DEMO_MODE);
    ASSERT_EQ(m_host->Asked().size(), 1u);
    EXPECT_EQ(m_host->Asked()[0].dialogId, 138);
    EXPECT_EQ(m_localCic.GetCardState(), 1);
    EXPECT_EQ(CountOf(m_log.Calls(), "R131@65534"), 1);
    EXPECT_EQ(Posts(m_log), c.posts);
    EXPECT_TRUE(m_thread->InboundQueue().IsEmpty());

    // Demo Mode closes the window and sends nothing more.
    Step();
    EXPECT_FALSE(m_display.IsShown());
    EXPECT_EQ(m_tx.m_packets.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, InitStrtCicFailureTest,
    ::testing::Values(
        SCicFailureCase{"NoReplyDemo", {}, IDOK, {"P32847:0", "P1041:0", "P32841:0"}},
        SCicFailureCase{"NoReplyExit", {}, IDCANCEL, {"P32847:0", "P32791:0", "P32841:0"}},
        SCicFailureCase{"NoReplyDiagnostics", {}, 1002, {"P32847:0", "P32773:0", "P1041:0", "P32841:0"}},
        // A PIC's reply and a card's status are no answer of the CIC.
        SCicFailureCase{
            "UnrelatedPacketsOnly",
            {kPicReply, MachineLogonReply(0x0002, 0x1005), {0x00, 0x02, 0x00, 0x05, 0x20, 0x00, 0x00}},
            IDOK,
            {"P32847:0", "P1041:0", "P32841:0"}}),
    [](const auto& info) { return std::string(info.param.name); });

// A USB audio module that asks to be loaded and then never answers.
class CSilentCam : public CCICard {
public:
    int IsCam() override { return 1; }
    int Write(const uint8_t*, int count) override { return count; }
};

TEST_F(InitStrtMachineTest, AFailedLoadOfTheAudioModuleAsksDialog138) {
    CSilentCam cam;
    m_thread->m_pCard = &cam;
    Step();
    m_log.Clear();
    Bytes reply = kCicReply;
    reply[12] = 0xFE;  // payload byte 5 bit 0 clear: the module must be loaded
    Queue(reply);
    m_host->SetNextAnswer(IDOK);  // the dialog's Demo Mode

    Step();

    EXPECT_EQ(Position().GetState(), PS_DEMO_MODE);
    EXPECT_EQ(m_host->Asked().size(), 1u);
    EXPECT_EQ(m_localCic.IsCam(), 1);
    EXPECT_EQ(m_localCic.GetCardState(), 1);
    EXPECT_EQ(CountOf(m_log.Calls(), "R131@65534"), 1);
    EXPECT_EQ(CountOf(m_log.Calls(), "P1041:0"), 1);
    m_thread->m_pCard = nullptr;
}

TEST_F(InitStrtMachineTest, CicAndPicLogOnAndTheConfiguredScpBids) {
    TheCardTable().m_qelInfo.m_strScpPosition = "POS1";
    Step();
    Queue(MachineLogonReply(0x0000, 0x1005));  // dropped while the CIC's reply is awaited
    Queue(kCicReply);
    Step();
    EXPECT_EQ(Position().GetState(), PS_PIC_LOGON);
    Queue(kPicReply);
    Step();

    EXPECT_EQ(Position().GetState(), PS_SCP_ARBITRATION);
    EXPECT_EQ(Position().GetOwnAddress(), 2);
    EXPECT_EQ(Position().IsScp(), 1);
    ASSERT_EQ(m_tx.m_packets.size(), 2u);
    EXPECT_EQ(m_tx.m_packets[0], kCicLogon);
    EXPECT_EQ(m_tx.m_packets[1], kPicLogon);
    EXPECT_EQ(m_localCic.GetSoftwareRevision(), "100");
    EXPECT_EQ(CountOf(Posts(m_log), "P32841:0"), 2);
    for (const std::string& call : m_log.Calls()) {
        EXPECT_NE(call[0], 'R') << call;  // a good status raises nothing
    }

    // No other position answers: two windows of 3000 ms, a bid in each.
    const uint32_t before = m_clock.Ticks();
    Step();
    EXPECT_EQ(Position().GetState(), PS_INITIALIZING_QEL);
    EXPECT_EQ(Position().GetInitMode(), 1);
    EXPECT_EQ(Position().m_nScpActive.load(), 1);
    EXPECT_TRUE(Position().IsControlling());
    const Bytes scpBid = {0x80, 0x00, 0x00, 0x02, 0x85, 0x18, 0x01, 0x00};
    ASSERT_EQ(m_tx.m_packets.size(), 4u);
    EXPECT_EQ(m_tx.m_packets[2], scpBid);
    EXPECT_EQ(m_tx.m_packets[3], scpBid);
    EXPECT_GE(m_clock.Ticks() - before, 6000u);
    EXPECT_LT(m_clock.Ticks() - before, 6200u);
    EXPECT_EQ(CountOf(m_display.Calls(), "range:3000/1"), 2);
}

TEST_F(InitStrtMachineTest, PicReplyToAnotherDestinationIsRetriedEachSecondUntilAnswered) {
    Step();
    Queue(kCicReply);
    Step();
    m_log.Clear();
    m_tx.m_packets.clear();
    Queue(MachineLogonReply(0x0002, 0x3002));

    std::vector<uint32_t> logonTicks;
    for (int round = 0; round < 3; ++round) {
        Step();  // PIC logon: no good reply
        EXPECT_EQ(Position().GetState(), PS_PIC_NOT_RESPONDING);
        Step();  // a new logon request, then a second
        EXPECT_EQ(Position().GetState(), PS_PIC_LOGON);
        EXPECT_FALSE(m_display.IsShown());  // room for the notice
        logonTicks.push_back(m_clock.Ticks());
    }
    ASSERT_EQ(m_tx.m_packets.size(), 3u);
    for (const Bytes& packet : m_tx.m_packets) {
        EXPECT_EQ(packet, kPicLogon);
    }
    EXPECT_EQ(logonTicks[1] - logonTicks[0], 1000u);
    EXPECT_EQ(logonTicks[2] - logonTicks[1], 1000u);
    const auto failing = m_log.Calls();
    EXPECT_EQ(CountOf(failing, "P32801:0"), 1);
    EXPECT_EQ(CountOf(failing, "R134@65534"), 1);

    m_log.Clear();
    Queue(kPicReply);
    Step();
    EXPECT_EQ(Position().GetState(), PS_SCP_ARBITRATION);
    EXPECT_TRUE(m_display.IsShown());
    const auto answered = m_log.Calls();
    EXPECT_EQ(CountOf(answered, "P32802:0"), 1);
    EXPECT_EQ(CountOf(answered, "L!@2"), 1);
    EXPECT_EQ(CountOf(answered, "L@65534"), 1);
    EXPECT_EQ(m_thread->GetHandler()->m_nPicMessageShown, 0);
}

TEST_F(InitStrtMachineTest, PicReplyFromAnAddressWithoutAPicRaisesItsError) {
    struct SCase {
        uint16_t source;
        std::string error;
    };
    for (const SCase& c : {SCase{0x3007, "R132@7"}, SCase{0x3005, "R133@5"}}) {
        SCOPED_TRACE(c.error);
        Position().SetState(PS_PIC_LOGON);
        Handler().m_nPicMessageShown = 0;
        m_log.Clear();
        Queue(MachineLogonReply(0xFFFD, c.source));
        Step();
        EXPECT_EQ(Position().GetState(), PS_PIC_NOT_RESPONDING);
        const auto calls = m_log.Calls();
        EXPECT_EQ(CountOf(calls, c.error), 1);
        EXPECT_EQ(CountOf(calls, "R134@65534"), 1);
    }
}

TEST_F(InitStrtMachineTest, SixtySecondsWaitingStartsANineSecondArbitration) {
    LogOn();
    Step();  // the first arbitration: nobody else, a temporary SCP
    ASSERT_EQ(Position().GetState(), PS_INITIALIZING_QEL);
    // As if another position had won: this one waits to be initialized.
    Position().ClearTemporaryScp();
    Position().SetState(PS_WAITING_FOR_INIT);
    m_display.Clear();
    m_tx.m_packets.clear();

    const uint32_t waitStart = m_clock.Ticks();
    Step();
    EXPECT_EQ(Position().GetState(), PS_SCP_ARBITRATION);
    EXPECT_GT(m_clock.Ticks() - waitStart, 60000u);
    EXPECT_LE(m_clock.Ticks() - waitStart, 60000u + CInitStrtProcessHndlr::kPollSliceMs);
    EXPECT_TRUE(m_tx.m_packets.empty());

    const uint32_t bidStart = m_clock.Ticks();
    Step();
    EXPECT_EQ(CountOf(m_display.Calls(), "range:9000/1"), 2);
    const Bytes candidateBid = {0x80, 0x00, 0x00, 0x02, 0x85, 0x10, 0x01, 0x00};
    ASSERT_EQ(m_tx.m_packets.size(), 2u);
    EXPECT_EQ(m_tx.m_packets[0], candidateBid);
    EXPECT_GE(m_clock.Ticks() - bidStart, 18000u);
    EXPECT_EQ(Position().GetState(), PS_INITIALIZING_QEL);
    EXPECT_EQ(Position().IsTemporaryScp(), 1);
}

// Packets pour in through both arbitration windows: the bar still moves in
// 100 ms steps, to each window's end and from its restart, not once a packet.
TEST_F(InitStrtMachineTest, APacketStreamDuringTheArbitrationMovesTheBarInSteps) {
    LogOn();
    m_display.Clear();
    m_timing.SetOnAdvance([this](uint32_t) {
        for (int i = 0; i < 10; ++i) {
            Queue(kPicReply);  // nothing the arbitration takes
        }
    });
    Step();
    m_timing.SetOnAdvance({});
    ASSERT_EQ(Position().GetState(), PS_INITIALIZING_QEL);

    // Each window's positions, split where the second window starts.
    std::vector<std::vector<std::string>> windows;
    for (const std::string& call : m_display.Calls()) {
        if (call == "range:3000/1") {
            windows.emplace_back();
        } else if (call.starts_with("pos:") && !windows.empty()) {
            windows.back().push_back(call);
        }
    }
    ASSERT_EQ(windows.size(), 2u);
    for (const auto& positions : windows) {
        ASSERT_FALSE(positions.empty());
        EXPECT_EQ(positions.front(), "pos:0");
        EXPECT_EQ(positions.back(), "pos:3000");
        EXPECT_LE(positions.size(), 3000u / CInitStrtProcessHndlr::kArbitrationProgressStepMs + 1);
    }
}

TEST_F(InitStrtMachineTest, ExitPressedTwicePostsTheExitOnce) {
    LogOn();
    Position().SetState(PS_EXIT_REQUESTED);
    Step();
    Position().SetState(PS_EXIT_REQUESTED);
    Step();
    Step();

    EXPECT_EQ(CountOf(m_log.Calls(), "P32791:0"), 1);
    EXPECT_FALSE(m_display.IsShown());
}

TEST_F(InitStrtMachineTest, ExitDuringTheArbitrationEndsItAndIsNotOverwritten) {
    LogOn();
    m_timing.SetOnAdvance([this](uint32_t) {
        if (m_timing.Waits() == 3) {
            Position().SetState(PS_EXIT_REQUESTED);
        }
    });
    const uint32_t before = m_clock.Ticks();
    Step();
    EXPECT_EQ(Position().GetState(), PS_EXIT_REQUESTED);
    EXPECT_LT(m_clock.Ticks() - before, 1000u);
    Step();
    EXPECT_EQ(CountOf(m_log.Calls(), "P32791:0"), 1);
}

TEST_F(InitStrtMachineTest, RestartResetsTheCardsAndErrorsAndStartsAgain) {
    LogOn();
    CCardDef* trc = TheCardTable().GetCard(5);
    trc->SetCardState(2);
    Position().SetInitMode(0);
    Position().SetState(PS_RUNNING);

    Handler().Restart();

    EXPECT_EQ(Position().GetState(), PS_STARTING_LOCAL_INIT);
    EXPECT_EQ(Position().GetInitMode(), 1);
    EXPECT_EQ(trc->GetCardState(), 0);
    EXPECT_EQ(CountOf(m_log.Calls(), "A"), 1);
}

TEST_F(InitStrtMachineTest, AudioDistributionMarksTheChannelCardsOfTheFirstCompleteAdc) {
    AddCardDefinition<CTrcInfo>("CH2", 0, 6);
    AddCardDefinition<CTrcInfo>("CH3", 0, 7);
    // Walked by name: "ADC1" names a missing second channel (its index is
    // 0xFFFF) and the walk goes on to "ADC2".
    auto* first = AddCardDefinition<CAdcInfo>("ADC1", 1, 0);
    first->m_strSelectLoggingOutput = "CH1";
    first->m_strUnselectLoggingOutput = "NOWHERE";
    auto* second = AddCardDefinition<CAdcInfo>("ADC2", 1, 1);
    second->m_strSelectLoggingOutput = "CH2";
    second->m_strUnselectLoggingOutput = "CH3";
    TheCardTable().BuildCardTable(&TheCardTable());

    m_thread->MarkAudioDistribution();

    for (int index : {5, 6, 7}) {
        auto* trc = DynamicDowncast<CRtTrcInfo>(TheCardTable().GetCard(index));
        ASSERT_NE(trc, nullptr);
        EXPECT_EQ(trc->IsAudioDistributionChannel(), 1) << index;
    }
    EXPECT_TRUE(m_log.Calls().empty());
}

TEST_F(InitStrtMachineTest, AnAdcWithoutBothChannelNamesRaises137) {
    auto* adc = AddCardDefinition<CAdcInfo>("ADC1", 1, 3);
    adc->m_strSelectLoggingOutput = "CH1";
    TheCardTable().BuildCardTable(&TheCardTable());

    m_thread->MarkAudioDistribution();

    EXPECT_EQ(m_log.Calls(), (std::vector<std::string>{"R137@19"}));
    auto* trc = DynamicDowncast<CRtTrcInfo>(TheCardTable().GetCard(5));
    ASSERT_NE(trc, nullptr);
    EXPECT_EQ(trc->IsAudioDistributionChannel(), 0);
}

// The thread itself: it runs until Demo Mode, where it waits without
// spinning, and frees its handler once as it ends.
TEST(InitStrtThreadTest, RunsToDemoModeWithoutACicAndFreesItsHandlerAsItEnds) {
    CPositionRuntimeGuard globals;
    CTempDir root;
    CRootFolderGuard rootGuard(root.Path());
    CClockGuard clock{5000, 1'700'000'000};
    CFakeStartUpTiming timing{clock};
    CRecordingServices log;
    CRtLocalCicInfo localCic;
    auto host = MakeScriptedMessageBoxHost();
    host->SetNextAnswer(IDOK);  // Demo Mode
    CMessageBox::Scope hostScope(host);
    CCapturingTxThread tx;
    CInitStrtServices services;
    services.errorLog = &log;
    services.notifications = &log;
    services.timing = &timing;
    localCic.SetCardTable(&TheCardTable());
    services.localCic = &localCic;
    services.positionState = &ThePositionState();

    auto worker = MakeInitStrtThread(nullptr, services);
    auto* thread = static_cast<CInitStrtThread*>(worker.get());
    thread->SetTransmitThread(&tx);
    ASSERT_TRUE(thread->CreateThread());
    thread->ResumeThread();

    ASSERT_TRUE(WaitFor(
        [&] { return ThePositionState().GetState() == PS_DEMO_MODE && thread->IsWaitingSuspended(); }));
    EXPECT_EQ(ThePositionState().GetState(), PS_DEMO_MODE);
    EXPECT_EQ(host->Asked().size(), 1u);
    EXPECT_EQ(CountOf(log.Calls(), "P1041:0"), 1);

    // A packet in Demo Mode is dropped and the thread waits again.
    thread->PostPacket(kCicReply);
    ASSERT_TRUE(WaitFor([&] { return thread->IsWaitingSuspended() && thread->InboundQueue().IsEmpty(); }));
    EXPECT_EQ(host->Asked().size(), 1u);

    EXPECT_EQ(localCic.m_card.m_nCardType, kCardTypeCic);
    EXPECT_EQ(localCic.m_card.CardIndex(), 0xFFFE);

    ASSERT_TRUE(thread->Stop());
    EXPECT_EQ(thread->GetHandler(), nullptr);
}

}  // namespace
