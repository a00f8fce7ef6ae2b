/*
 * Drives the start-up handler of a position with hand-built card packets and checks what it sends,
 * records and stores. A rig bundles one handler with its own card table, position state and
 * recording fakes, so two rigs in one test act as two positions, and the packets taken from one
 * are handed to the other. Packets go either straight to a handler method or into the owner
 * thread's inbound queue, where the handler's waits find them. Waiting moves a test clock, so
 * elapsed ticks show which answers were missed. The tests cover bids, the data a starting position
 * takes, and the controlling position's system start.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "model/cards/CAdcInfo.h"
#include "model/cards/CPicInfo.h"
#include "model/cards/CQplInfo.h"
#include "model/cards/CQtiInfo.h"
#include "model/cards/CTrcInfo.h"
#include "model/cards/CTrcTelInfo.h"
#include "platform/CardPacket.h"
#include "platform/Log.h"
#include "runtime/core/app/CPositionState.h"
#include "runtime/core/cards/CCardTable.h"
#include "runtime/core/cards/CRtAdcInfo.h"
#include "runtime/core/cards/CRtPicInfo.h"
#include "runtime/core/cards/CRtQplInfo.h"
#include "runtime/core/cards/CRtQtiInfo.h"
#include "runtime/core/startup/CInitStrtProcessHndlr.h"
#include "tests/support/CCapturingTxThread.h"
#include "tests/support/CClockGuard.h"
#include "tests/support/CFakeBackgroundDiagnostics.h"
#include "tests/support/CFakeInitStatusDisplay.h"
#include "tests/support/CFakeStartUpTiming.h"
#include "tests/support/CMemoryStatisticsStore.h"
#include "tests/support/CRecordingServices.h"
#include "tests/support/CRootFolderGuard.h"
#include "tests/support/CTempDir.h"
#include "tests/support/CardPacketBuilder.h"
#include "tests/support/CardTableTestUtil.h"

namespace {

using Bytes = std::vector<uint8_t>;

// A card's address is its index, cage * 16 + slot, so in cage 0 it equals the slot number; cage 1
// slot 3 would be 19. Packets carry it high byte first, and a card may put its hardware id in the
// top four bits, as in 0x3002.
constexpr uint16_t kPos1 = 0x01;          // cage 0 slot 1
constexpr uint16_t kPos2 = 0x02;          // cage 0 slot 2
constexpr uint16_t kPositionsTrc = 0x05;  // cage 0 slot 5
constexpr uint16_t kAdc = 0x07;           // cage 0 slot 7

// The packet's bytes as the transcripts show them: "85 10 01 00".
std::string Hex(const Bytes& packet) {
    std::string text;
    for (uint8_t byte : packet) {
        static constexpr char kDigits[] = "0123456789ABCDEF";
        // The separator goes in front of each byte but the first, so the text has no trailing
        // space and an empty packet gives an empty string.
        if (!text.empty()) {
            text += ' ';
        }
        // High half first: 0x85 appends '8' and then '5'.
        text += kDigits[byte >> 4];
        text += kDigits[byte & 0x0F];
    }
    return text;
}

// One position's start-up handler on a card table of its own: two
// positions (PICs at slots 1 and 2), a TRC at slot 5 and an audio
// distribution card at slot 7. What it sends is kept; its errors and posts
// are recorded; its waits move a test clock.
class CPositionRig {
public:
    // `moreTrcs` more TRCs fill cages 1 onwards, 16 to a cage; the telephone
    // cards are a QPL, a TR-TEL and a QTI at slots 8 to 10.
    CPositionRig(CClockGuard& clock, uint16_t ownAddress, int moreTrcs = 0, bool telephoneCards = false)
        : m_timing(clock) {
        // The definitions name the rig's own table, which keeps two rigs in one test apart. They
        // have to be in place before BuildCardTable below; a test that adds cards later must build
        // the table again.
        AddCardDefinition<CPicInfo>("POS1", 0, kPos1, m_table);
        AddCardDefinition<CPicInfo>("POS2", 0, kPos2, m_table);
        AddCardDefinition<CTrcInfo>("TRC5", 0, kPositionsTrc, m_table);
        AddCardDefinition<CAdcInfo>("ADC7", 0, kAdc, m_table);
        if (telephoneCards) {
            AddCardDefinition<CQplInfo>("QPL8", 0, 8, m_table);
            AddCardDefinition<CTrcTelInfo>("TEL9", 0, 9, m_table);
            AddCardDefinition<CQtiInfo>("QTI10", 0, 10, m_table);
        }
        for (int i = 0; i < moreTrcs; ++i) {
            // Card i goes to cage 1 + i / 16, slot i % 16, which keeps these cards clear of cage
            // 0. With 20 cards the last one, i = 19, lands in cage 2 slot 3, index 35.
            AddCardDefinition<CTrcInfo>("TRC-" + std::to_string(i), static_cast<uint16_t>(1 + i / 16),
                                        static_cast<uint16_t>(i % 16), m_table);
        }
        m_table.BuildCardTable(&m_table);
        m_state.SetOwnAddress(ownAddress);
        m_owner.SetTransmitThread(&m_tx);
        CInitStrtServices services;
        // One recorder serves both as error log and as notification target, so a test sees errors
        // and posts in the one order in which they happened.
        services.errorLog = &m_log;
        services.notifications = &m_log;
        services.timing = &m_timing;
        services.display = &m_display;
        services.statistics = &m_statistics;
        services.diagnostics = &m_diagnostics;
        services.cardTable = &m_table;
        services.positionState = &m_state;
        // The services are pointers to members of this rig, and the owner thread already has the
        // capturing transmit thread at this point. The owner is not started: a test calls the
        // handler itself and uses the owner for its queue and its transmit thread.
        m_handler = std::make_unique<CInitStrtProcessHndlr>(&m_owner, services);
    }

    CInitStrtProcessHndlr& Handler() { return *m_handler; }
    CPositionState& State() { return m_state; }
    CCardTable& Table() { return m_table; }
    // The cast to a reference throws std::bad_cast when the card is not a PIC, and the address
    // must be one the table holds. Callers that loop over other cards have to leave those out
    // first.
    CRtPicInfo& Pic(uint16_t address) { return dynamic_cast<CRtPicInfo&>(*m_table.GetCard(address)); }
    CMemoryStatisticsStore& Statistics() { return m_statistics; }
    CFakeBackgroundDiagnostics& Diagnostics() { return m_diagnostics; }
    CFakeStartUpTiming& Timing() { return m_timing; }
    std::vector<std::string> Log() const { return m_log.Calls(); }

    // What was sent, taken (the record starts empty again).
    std::vector<Bytes> TakeSent() { return std::exchange(m_tx.m_packets, {}); }
    std::vector<std::string> TakeSentHex() {
        std::vector<std::string> texts;
        // Taking the packets empties the record, so a second call returns what was sent since the
        // first one.
        for (const Bytes& packet : TakeSent()) {
            texts.push_back(Hex(packet));
        }
        return texts;
    }
    // A packet waiting in the start-up thread's inbound queue.
    void Queue(const Bytes& packet) { m_owner.InboundQueue().Enqueue(packet); }

private:
    CFakeStartUpTiming m_timing;
    // The table is tied to the program-wide position state, while the handler works on m_state
    // below. The two own addresses are therefore separate, and the InitializePosition fixture sets
    // the program-wide one as well.
    CCardTable m_table{&ThePositionState()};
    CPositionState m_state;
    CMemoryStatisticsStore m_statistics;
    CFakeBackgroundDiagnostics m_diagnostics;
    CFakeInitStatusDisplay m_display;
    CRecordingServices m_log;
    CCapturingTxThread m_tx;
    CKelvoThread m_owner;
    // Declared last and so destroyed first, while the services and the owner thread it was given
    // still exist.
    std::unique_ptr<CInitStrtProcessHndlr> m_handler;
};

// Sub-type 3 is the bid of an SCP and 2 that of a candidate. The sub-type sits in the upper five
// bits of the packet's sixth byte, so the two show as 18 and 10 in the hex texts. The value is 0
// for a plain bid, 1 for the answer of a position that keeps the role, and 2 for the answer of a
// running system.
Bytes Bid(uint16_t from, uint8_t subtype, uint8_t value, uint16_t to = kAddrAllPositions) {
    return CardPacketOf(0x85, subtype, {value}, from, to);
}

}  // namespace

// ---- Bids ----

enum class ERole { None, Scp, ScpActive, Temporary };

// One bid and its outcome. The fields from state to own describe the receiver, those from from to
// value the bid, and the rest is expected. By the case names, state 5 is waiting, 8 the system
// start-up and 10 running. The result is 1 in the rows where the receiver yields, or where it
// answers while waiting, starting the system or running; it is 0 where it keeps its role, ignores
// the bid or refuses it.
struct SBidCase {
    const char* name;
    int state;
    ERole role;
    bool leasedT1;
    uint16_t own;
    uint16_t from;
    uint8_t subtype;
    uint8_t value;
    int result;
    int stateAfter;
    std::vector<std::string> sent;
    std::vector<std::string> log;
    int bidderReady;
};

void TakeRole(CPositionState& state, ERole role) {
    switch (role) {
        case ERole::Scp:
            state.SetScp();
            break;
        case ERole::ScpActive:
            state.SetScp();
            // Set directly, so that a case can begin with an SCP that already holds the role
            // without running an arbitration first.
            state.m_nScpActive = 1;
            break;
        case ERole::Temporary:
            state.SetTemporaryScp();
            break;
        case ERole::None:
            break;
    }
}

TEST(InitStrtBidTest, EachOwnStateAndRoleAnswersABidAsTheTableSays) {
    // The fields follow the order of SBidCase. In the row where a temporary SCP keeps the role,
    // position 1 gets value 0 from position 2 and sends 00 02 00 01 85 10 01 01: to 2, from 1, a
    // candidate's bid, one payload byte, value 1. That answer leaves the bidder not ready, while
    // the active SCP's answer of value 1 marks it ready at once.
    const std::vector<SBidCase> cases = {
        {"a running system's value 2 sends the bidder to wait",
         4,
         ERole::Temporary,
         false,
         kPos2,
         kPos1,
         2,
         2,
         1,
         5,
         {"00 01 00 02 87 00 00"},
         {},
         0},
        {"the active SCP answers with value 1 and notes the bidder",
         4,
         ERole::ScpActive,
         false,
         kPos2,
         kPos1,
         2,
         0,
         0,
         4,
         {"00 01 00 02 85 18 01 01"},
         {},
         1},
        {"a temporary SCP yields to the SCP's bid",
         4,
         ERole::Temporary,
         false,
         kPos1,
         kPos2,
         3,
         0,
         1,
         5,
         {},
         {},
         0},
        {"a temporary SCP yields to a lower address",
         6,
         ERole::Temporary,
         false,
         kPos2,
         kPos1,
         2,
         0,
         1,
         5,
         {},
         {},
         0},
        {"a temporary SCP keeps the role against a higher address",
         4,
         ERole::Temporary,
         false,
         kPos1,
         kPos2,
         2,
         0,
         0,
         4,
         {"00 02 00 01 85 10 01 01"},
         {},
         0},
        {"on a leased T1 it keeps the role without answering",
         4,
         ERole::Temporary,
         true,
         kPos1,
         kPos2,
         2,
         0,
         0,
         4,
         {},
         {},
         0},
        {"a position without a role yields", 4, ERole::None, false, kPos2, kPos1, 2, 1, 1, 5, {}, {}, 0},
        {"a value above 2 is ignored", 4, ERole::Temporary, false, kPos2, kPos1, 2, 3, 0, 4, {}, {}, 0},
        {"a waiting position answers position ready",
         5,
         ERole::None,
         false,
         kPos2,
         kPos1,
         2,
         0,
         1,
         5,
         {"00 01 00 02 87 00 00"},
         {},
         0},
        {"a running temporary SCP answers value 2 as a candidate",
         10,
         ERole::Temporary,
         false,
         kPos1,
         kPos2,
         3,
         0,
         1,
         10,
         {"00 02 00 01 85 10 01 02"},
         {},
         1},
        {"a running SCP answers value 2 as the SCP",
         10,
         ERole::ScpActive,
         false,
         kPos1,
         kPos2,
         2,
         0,
         1,
         10,
         {"00 02 00 01 85 18 01 02"},
         {},
         1},
        {"the system start-up answers as running",
         8,
         ERole::Temporary,
         false,
         kPos1,
         kPos2,
         2,
         0,
         1,
         8,
         {"00 02 00 01 85 10 01 02"},
         {},
         1},
        {"a running position that controls nothing stays silent",
         10,
         ERole::None,
         false,
         kPos1,
         kPos2,
         2,
         0,
         0,
         10,
         {},
         {},
         0},
        {"a second SCP is reported",
         4,
         ERole::ScpActive,
         false,
         kPos2,
         kPos1,
         3,
         0,
         0,
         4,
         {"00 01 00 02 85 18 01 01"},
         {"R402@1"},
         1},
        {"a bid from a card that is no position is refused",
         4,
         ERole::Temporary,
         false,
         kPos2,
         kPositionsTrc,
         2,
         0,
         0,
         4,
         {},
         {"R135@5"},
         0},
    };
    for (const SBidCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh clock and rig for each row, so no role, state, packet or recorded error carries
        // over from the row before.
        CClockGuard clock;
        CPositionRig rig(clock, c.own);
        rig.State().SetState(c.state);
        TakeRole(rig.State(), c.role);
        // The leased T1 setting belongs to the receiver's own PIC, not to the bidder's. With it
        // set, a temporary SCP still keeps the role against a higher address but sends no answer.
        rig.Pic(c.own).m_podInfo.m_nLeasedT1 = c.leasedT1 ? 1 : 0;

        EXPECT_EQ(rig.Handler().OnBid(Bid(c.from, c.subtype, c.value), c.from), c.result);
        EXPECT_EQ(rig.State().GetState(), c.stateAfter);
        EXPECT_EQ(rig.TakeSentHex(), c.sent);
        EXPECT_EQ(rig.Log(), c.log);
        // The row with a bid from the TRC is left out, because Pic() would throw for a card that
        // is not a PIC.
        if (c.from != kPositionsTrc) {
            EXPECT_EQ(rig.Pic(c.from).IsReady(), c.bidderReady);
        }
        // Yielding has two more effects: the bidder becomes the controller, and the temporary role
        // is given up. The row that starts in state 5 is left out, since nothing is yielded there.
        if (c.stateAfter == 5 && c.state != 5) {
            EXPECT_EQ(rig.State().m_wControllerAddress.load(), c.from);
            EXPECT_EQ(rig.State().IsTemporaryScp(), 0);
        }
    }
}

// Both positions start without an SCP and bid as candidates; each hands the
// other's packets over as the rack would.
TEST(InitStrtBidTest, OfTwoCandidatesTheLowerAddressStaysTemporaryScp) {
    CClockGuard clock;
    CPositionRig low(clock, kPos1);
    CPositionRig high(clock, kPos2);
    for (CPositionRig* rig : {&low, &high}) {
        rig->State().SetTemporaryScp();
        rig->State().SetState(PS_SCP_ARBITRATION);
    }

    // The return value tells whether the own bidding is over. Position 1 meets the higher address
    // 2, keeps its role and returns 0; position 2 meets the lower address 1, yields and returns 1.
    EXPECT_EQ(low.Handler().OnArbitrationPacket(Bid(kPos2, 2, 0)), 0);
    EXPECT_EQ(high.Handler().OnArbitrationPacket(Bid(kPos1, 2, 0)), 1);
    EXPECT_EQ(low.State().IsTemporaryScp(), 1);
    // Holding the role against the other bid also makes the temporary SCP the active one.
    EXPECT_EQ(low.State().m_nScpActive.load(), 1);
    EXPECT_EQ(high.State().IsTemporaryScp(), 0);
    EXPECT_EQ(high.State().GetState(), PS_WAITING_FOR_INIT);
    EXPECT_EQ(high.State().m_wControllerAddress.load(), kPos1);

    // The low one's answer reaches the waiting one, which accepts it as
    // controller; that makes the bidder ready at the controller.
    const std::vector<Bytes> answer = low.TakeSent();
    ASSERT_EQ(answer.size(), 1u);
    EXPECT_EQ(high.Handler().OnArbitrationPacket(answer[0]), 1);
    const std::vector<Bytes> ready = high.TakeSent();
    ASSERT_EQ(ready.size(), 1u);
    EXPECT_EQ(Hex(ready[0]), "00 01 00 02 87 00 00");
    low.Handler().OnArbitrationPacket(ready[0]);
    EXPECT_EQ(low.Pic(kPos2).IsReady(), 1);
    // Position ready marks the bidder as ready at the controller and no more. The initialized flag
    // stays clear until the controller has sent it its data, which is a step of its own.
    EXPECT_EQ(low.Pic(kPos2).IsInitialized(), 0);
    EXPECT_TRUE(low.Log().empty());
}

// A running temporary SCP meets the configured SCP: the SCP is told to
// wait, and its position ready makes the controller initialize it again.
TEST(InitStrtBidTest, AnScpJoiningARunningSystemGetsValueTwoAndIsInitializedAgain) {
    CClockGuard clock;
    CPositionRig running(clock, kPos1);
    CPositionRig scp(clock, kPos2);
    running.State().SetTemporaryScp();
    running.State().SetState(PS_RUNNING);
    // Cleared first, so that the 2 expected further down can come from nothing but the position
    // ready packet.
    running.State().SetInitMode(0);
    scp.State().SetScp();
    scp.State().m_nScpActive = 1;
    scp.State().SetState(PS_INITIALIZING_QEL);

    EXPECT_EQ(running.Handler().OnArbitrationPacket(Bid(kPos2, 3, 0)), 1);
    const std::vector<Bytes> join = running.TakeSent();
    ASSERT_EQ(join.size(), 1u);
    EXPECT_EQ(Hex(join[0]), "00 02 00 01 85 10 01 02");

    // Value 2 outranks even a configured SCP that already holds the role. It drops its active
    // flag, takes the sender as controller and waits, because a running system must not be started
    // a second time.
    EXPECT_EQ(scp.Handler().OnArbitrationPacket(join[0]), 1);
    EXPECT_EQ(scp.State().GetState(), PS_WAITING_FOR_INIT);
    EXPECT_EQ(scp.State().m_nScpActive.load(), 0);
    EXPECT_EQ(scp.State().m_wControllerAddress.load(), kPos1);
    const std::vector<Bytes> ready = scp.TakeSent();
    ASSERT_EQ(ready.size(), 1u);

    running.Handler().OnArbitrationPacket(ready[0]);
    // Mode 2 is how a running controller notes that some position waits to be initialized; the
    // running step acts on it. During a start from scratch the mode is 1.
    EXPECT_EQ(running.State().GetInitMode(), 2);
    EXPECT_EQ(running.Pic(kPos2).IsReady(), 1);

    // The controller's initialization complete makes the waiting SCP take
    // over; a position that is not the SCP only completes its start-up.
    scp.Handler().OnArbitrationPacket(CardPacketOf(0x82, 1, {}, kPos1, kPos2));
    EXPECT_EQ(scp.State().GetState(), PS_COMPLETING_LOCAL_INIT);
    // The takeover flag outlives the wait and makes the later system start hand out the audio
    // slots again. A position without the SCP role, as the second rig shows, goes to the same
    // state with the flag clear.
    EXPECT_EQ(scp.Handler().m_nTakeover, 1);
    CPositionRig plain(clock, kPos2);
    plain.State().SetState(PS_WAITING_FOR_INIT);
    plain.Handler().OnArbitrationPacket(CardPacketOf(0x82, 1, {}, kPos1, kPos2));
    EXPECT_EQ(plain.State().GetState(), PS_COMPLETING_LOCAL_INIT);
    EXPECT_EQ(plain.Handler().m_nTakeover, 0);
}

TEST(InitStrtBidTest, PositionReadyFromACardThatIsNoPositionIsAnError) {
    CClockGuard clock;
    CPositionRig rig(clock, kPos1);
    rig.Handler().OnPositionReady(kPositionsTrc);
    // A recorded error reads R, the error number, then @ and the card it is raised at: error 135
    // at card 5, the sender of the packet.
    EXPECT_EQ(rig.Log(), (std::vector<std::string>{"R135@5"}));
    // Opcode 0x82 with sub-type 3 reports on its sender, so the PIC marked is that of position 2,
    // the packet's source, and not the receiver's own.
    rig.Handler().OnArbitrationPacket(CardPacketOf(0x82, 3, {}, kPos2, kAddrAllPositions));
    EXPECT_EQ(rig.Pic(kPos2).IsPositionInitialized(), 1);
}

// ---- What a starting position takes ----

// A 12-byte line assignment record as a PIC keeps it: the position, the
// record number, the channel, the assigned flag.
CInitStrtProcessHndlr::AssignmentRecord AssignmentOf(uint16_t position, uint8_t number, uint16_t channel) {
    // Numbers inside a record are low byte first, unlike the addresses in a packet's header:
    // channel 0x1005 is stored as 05 10, and position 2 as 02 00.
    return {static_cast<uint8_t>(position),
            static_cast<uint8_t>(position >> 8),
            number,
            0,
            static_cast<uint8_t>(channel),
            static_cast<uint8_t>(channel >> 8),
            1,
            0,
            0,
            0,
            0,
            0};
}

Bytes AssignmentsPacket(const std::vector<CInitStrtProcessHndlr::AssignmentRecord>& records, uint16_t to,
                        int claimedCount = -1) {
    // The payload is the count, a zero byte, then 12 bytes a record, so one record makes 14 bytes
    // (0x0E). A claimedCount of 0 or more replaces the true count, to build packets that promise
    // more than they carry; a negative one keeps the true count.
    Bytes payload{static_cast<uint8_t>(claimedCount < 0 ? records.size() : claimedCount), 0};
    for (const auto& record : records) {
        payload.insert(payload.end(), record.begin(), record.end());
    }
    return CardPacketOf(0x99, 0, payload, kPos1, to);
}

TEST(InitStrtPositionDataTest, LineAssignmentsAreStoredAndAnsweredOnlyWhenSentToThisPosition) {
    CClockGuard clock;
    CPositionRig rig(clock, kPos2);
    rig.Handler().OnLineAssignmentsPacket(
        AssignmentsPacket({AssignmentOf(kPos1, 3, 0x1005)}, kAddrAllPositions), kPos1);
    EXPECT_TRUE(rig.TakeSent().empty());
    CRtPicInfo::AssignmentRecord::element_type stored[12]{};
    // The record is looked up by its own number, 3, and not by its place in the packet. ASSERT
    // stops the test here if it is missing, since the bytes checked next would then be those of
    // the empty buffer.
    ASSERT_EQ(rig.Pic(kPos1).GetAssignment(3, CRtPicInfo::AssignmentRecord(stored, 12)), 1);
    EXPECT_EQ(stored[4], 0x05);
    EXPECT_EQ(stored[5], 0x10);

    // A record names its position: the one for position 2 lands there.
    rig.Handler().OnLineAssignmentsPacket(AssignmentsPacket({AssignmentOf(kPos2, 9, 0x2005)}, kPos2), kPos1);
    // Sub-type 1 of the same opcode is the answer, shown as 08. The broadcast before it got none,
    // as an answer from each position would tell the sender nothing about a single receiver.
    EXPECT_EQ(rig.TakeSentHex(), (std::vector<std::string>{"00 01 00 02 99 08 00"}));
    EXPECT_EQ(rig.Pic(kPos2).GetAssignment(9, CRtPicInfo::AssignmentRecord(stored, 12)), 1);
    // The sender was position 1, yet its list stays without record 9: the position written in the
    // record decides where it lands, not the packet's source.
    EXPECT_EQ(rig.Pic(kPos1).GetAssignment(9, CRtPicInfo::AssignmentRecord(stored, 12)), 0);
}

// Counts that claim more than the payload holds are cut to what it holds.
TEST(InitStrtPositionDataTest, RecordCountsNeverReachBeyondThePayload) {
    CClockGuard clock;
    CPositionRig rig(clock, kPos2);

    // 20 line assignment records claimed, one present.
    rig.Handler().OnLineAssignmentsPacket(AssignmentsPacket({AssignmentOf(kPos1, 4, 0x1005)}, kPos2, 20),
                                          kPos1);
    CRtPicInfo::AssignmentRecord::element_type stored[12]{};
    EXPECT_EQ(rig.Pic(kPos1).GetAssignment(4, CRtPicInfo::AssignmentRecord(stored, 12)), 1);
    // Position 2 was not named by the one real record, so an entry here would have come from bytes
    // behind the payload.
    for (int n = 0; n < CRtPicInfo::kAssignmentCount; ++n) {
        EXPECT_EQ(rig.Pic(kPos2).GetAssignment(n, CRtPicInfo::AssignmentRecord(stored, 12)), 0) << n;
    }

    // Two statistics records claimed, one present.
    rig.Statistics().BuildRecords(rig.Table());
    Bytes statistics{2};
    // Room for the count byte and one record, although the count says two.
    statistics.resize(1 + CStatisticsStore::kRecordSize);
    statistics[1] = kPositionsTrc;
    // The count takes payload byte 0, so byte 3 is byte 2 of the record. The record starts with
    // its card index, low byte first, and that index decides which stored record it replaces.
    statistics[3] = 0x77;
    rig.Handler().OnStatisticsRecordsPacket(CardPacketOf(0x94, 4, statistics, kPos1, kPos2), kPos1);
    CStatisticsStore::Record record{};
    // The store is searched by card index, so the test does not depend on the order of its
    // records. The flag makes sure that the check inside the loop ran at all.
    bool found = false;
    for (int i = 0; i < rig.Statistics().RecordCount(); ++i) {
        ASSERT_TRUE(rig.Statistics().GetRecord(i, record));
        if (record[0] == kPositionsTrc) {
            EXPECT_EQ(record[2], 0x77);
            found = true;
        }
    }
    EXPECT_TRUE(found);

    // 255 configuration records claimed; the second entry is cut short.
    rig.Pic(kPos1).SetReady(0);
    // An entry starts with a two-byte key: the card's id in the top four bits and its index in the
    // other twelve. 0x30 and 1 therefore mean id 3, a PIC, at index 1. The packed state follows
    // directly.
    Bytes config{255, 0x30, kPos1};
    CRtPicInfo source;
    source.SetReady(1);
    Bytes state(CRtPicInfo::kPackedStateSize);
    source.SaveState(state);
    config.insert(config.end(), state.begin(), state.end());
    // This entry has a valid key but two bytes of state, fewer than a PIC's packed state needs. It
    // must be left out as a whole, so position 2 stays not ready.
    config.insert(config.end(), {0x30, kPos2, 0x04, 0x00});
    rig.Handler().OnConfigRecordsPacket(CardPacketOf(0x94, 0, config, kPos1, kPos2), kPos1);
    EXPECT_EQ(rig.Pic(kPos1).IsReady(), 1);
    EXPECT_EQ(rig.Pic(kPos2).IsReady(), 0);

    // Every packet is answered whatever it held.
    EXPECT_EQ(rig.TakeSentHex(), (std::vector<std::string>{"00 01 00 02 99 08 00", "00 01 00 02 94 28 00",
                                                           "00 01 00 02 94 18 00"}));

    // A length byte beyond the bytes handed over reads only those.
    Bytes truncated = CardPacketOf(0x99, 0, {3, 0}, kPos1, kPos2);
    // The length byte now claims 200 bytes where two follow, and the count in them claims three
    // records. Both limits apply together: no record is read, and the sender still gets its
    // answer.
    truncated[CardPacket::kLengthByte] = 200;
    rig.Handler().OnLineAssignmentsPacket(truncated, kPos1);
    EXPECT_EQ(rig.TakeSent().size(), 1u);
}

// The controlling position's card records, read back by a starting
// position: every card's state arrives, over as many packets as it takes.
TEST(InitStrtPositionDataTest, CardRecordsTravelFromTheControllerToAStartingPosition) {
    CClockGuard clock;
    CPositionRig controller(clock, kPos1, 20, true);
    CPositionRig starting(clock, kPos2, 20, true);
    controller.Pic(kPos2).SetReady(1);
    controller.Pic(kPos1).SetSystemMaster(1);
    dynamic_cast<CRtAdcInfo&>(*controller.Table().GetCard(kAdc)).SetAvailable(1);
    dynamic_cast<CRtQtiInfo&>(*controller.Table().GetCard(10)).SetStandby(1);
    int n = 0;
    for (const auto& [index, card] : controller.Table().CardsByIndex()) {
        // A revision of its own for each card, so a record applied to the wrong card shows up. The
        // 27 cards get 100 to 126, which keeps to the three characters a packed revision has room
        // for.
        card->SetSoftwareRevision(std::to_string(100 + n++));
    }
    // Every wait of the controller finds its answer.
    for (int i = 0; i < 8; ++i) {
        controller.Queue(CardPacketOf(0x94, 3, {}, kPos2, kPos1));
    }

    controller.Handler().InitializePosition(kPos2, *controller.Table().GetCard(kPos2));
    int packets = 0;
    for (const Bytes& packet : controller.TakeSent()) {
        // InitializePosition also sends the file query, statistics and other data. Card records
        // are opcode 0x94 with sub-type 0, and the starting position is given just these.
        if (packet[4] != 0x94 || CardPacket::SubType(packet) != 0) {
            continue;
        }
        ++packets;
        // One count byte and at most 246 bytes of entries. An entry is not split over two packets:
        // if the next card does not fit whole, a new packet begins.
        EXPECT_LE(packet[6], 247);
        EXPECT_EQ(packet.size(), 7u + packet[6]);
        starting.Handler().OnConfigRecordsPacket(packet, kPos1);
    }
    // In card index order: the two PICs, the TRC, the ADC, the QPL and the
    // TR-TEL (182 bytes of entries; the QTI's 66 would pass 246), the QTI and
    // five of the 20 TRCs (236), then the other TRCs at 34 bytes each: 238,
    // 238 and 34.
    EXPECT_EQ(packets, 5);

    EXPECT_EQ(starting.Pic(kPos2).IsReady(), 1);
    EXPECT_EQ(starting.Pic(kPos1).IsSystemMaster(), 1);
    EXPECT_EQ(dynamic_cast<CRtAdcInfo&>(*starting.Table().GetCard(kAdc)).IsAvailable(), 1);
    EXPECT_EQ(dynamic_cast<CRtQtiInfo&>(*starting.Table().GetCard(10)).IsStandby(), 1);
    EXPECT_EQ(dynamic_cast<CRtQplInfo&>(*starting.Table().GetCard(8)).IsStandby(), 0);
    for (const auto& [index, card] : controller.Table().CardsByIndex()) {
        EXPECT_EQ(starting.Table().GetCard(index)->GetSoftwareRevision(), card->GetSoftwareRevision())
            << index;
    }
    EXPECT_EQ(starting.TakeSent().size(), 5u);  // one answer a packet
}

// The records stop at the first card the starting position does not have
// as the key says; an audio distribution card also answers to the PIC's id.
TEST(InitStrtPositionDataTest, CardRecordsStopAtTheFirstCardThatDoesNotMatch) {
    CClockGuard clock;
    CPositionRig rig(clock, kPos2);
    const auto entry = [](uint8_t id, uint16_t index, size_t size, char revision) {
        // The shifts bind tighter than the OR: id 3 at index 7 gives 0x30 0x07. The index would
        // spill into the first byte from 256 on.
        Bytes bytes{static_cast<uint8_t>(id << 4 | index >> 8), static_cast<uint8_t>(index)};
        Bytes record(size);
        // The packed state ends with the status block, and the software revision is its first
        // three bytes. Counting back from the end makes this work for card types whose states
        // differ in size.
        std::fill_n(record.end() - CRtCardDef::kPackedStatusSize, 3, static_cast<uint8_t>(revision));
        bytes.insert(bytes.end(), record.begin(), record.end());
        return bytes;
    };
    // Four entries are announced and present. The third carries id 2 for a PIC, so the first two
    // are taken, and the fourth, though valid, is not reached.
    Bytes payload{4};
    for (const Bytes& e :
         {entry(3, kAdc, CRtAdcInfo::kPackedStateSize, 'A'), entry(1, kPositionsTrc, 32, 'T'),
          entry(2, kPos1, CRtPicInfo::kPackedStateSize, 'X'),
          entry(3, kPos2, CRtPicInfo::kPackedStateSize, 'P')}) {
        payload.insert(payload.end(), e.begin(), e.end());
    }
    rig.Handler().OnConfigRecordsPacket(CardPacketOf(0x94, 0, payload, kPos1, kPos2), kPos1);
    EXPECT_EQ(rig.Table().GetCard(kAdc)->GetSoftwareRevision(), "AAA");
    EXPECT_EQ(rig.Table().GetCard(kPositionsTrc)->GetSoftwareRevision(), "TTT");
    // A TRI's id at a PIC ends the records: neither PIC takes anything.
    EXPECT_NE(rig.Table().GetCard(kPos1)->GetSoftwareRevision(), "XXX");
    EXPECT_NE(rig.Table().GetCard(kPos2)->GetSoftwareRevision(), "PPP");
}

TEST(InitStrtPositionDataTest, ProgramFilesAreComparedByTimeWithinFiveSecondsAndBySize) {
    CTempDir root;
    CRootFolderGuard rootGuard(root.Path());
    std::filesystem::create_directories(root / "groups");
    {
        std::ofstream map(root / "groups" / "qelmap.dat", std::ios::binary);
        // The content does not matter, just its length: 0x1234 bytes appear as 34 12 00 00 in the
        // reply.
        map << std::string(0x1234, 'x');
    }
    const int64_t mapTime = 0x5F00'0010;
    std::filesystem::last_write_time(root / "groups" / "qelmap.dat",
                                     std::filesystem::file_time_type::clock::from_sys(
                                         std::chrono::sys_seconds(std::chrono::seconds(mapTime))));
    CClockGuard clock;
    CPositionRig rig(clock, kPos2);
    // The call is made for its effect on the map data: it notes the time and size of
    // groups/qelmap.dat, which the query below reports. The test does not create the revision file
    // named here.
    rig.State().LoadSoftwareRevisions((root / "program" / "qelsoft.rev").string());
    ASSERT_EQ(rig.State().GetQelmapSize(), 0x1234);

    rig.Handler().OnProgramFileQuery(CardPacketOf(0x94, 6, {}, kPos1, kPos2), kPos1);
    // The reply is sub-type 7 (38) with eight bytes: the time 0x5F000010 as 10 00 00 5F, then the
    // size, both low byte first.
    EXPECT_EQ(rig.TakeSentHex(), (std::vector<std::string>{"00 01 00 02 94 38 08 10 00 00 5F 34 12 00 00"}));

    const auto reply = [](int64_t time, uint32_t size) {
        Bytes payload(8);
        for (int i = 0; i < 4; ++i) {
            payload[i] = static_cast<uint8_t>(time >> (8 * i));
            payload[4 + i] = static_cast<uint8_t>(size >> (8 * i));
        }
        return CardPacketOf(0x94, 7, payload, kPos1, kPos2);
    };
    struct SCase {
        int64_t time;
        uint32_t size;
        bool mismatch;
    };
    for (const SCase& c :
         {SCase{mapTime, 0x1234, false}, SCase{mapTime + 5, 0x1234, false}, SCase{mapTime - 5, 0x1234, false},
          SCase{mapTime + 6, 0x1234, true}, SCase{mapTime - 6, 0x1234, true}, SCase{mapTime, 0x1235, true}}) {
        // A new rig for each case keeps one mismatch out of the next case's log. A difference of 5
        // seconds passes in either direction and 6 does not, while a size that is off by one byte
        // is enough for error 141 at the sender.
        CPositionRig other(clock, kPos2);
        other.State().LoadSoftwareRevisions((root / "program" / "qelsoft.rev").string());
        other.Handler().OnProgramFileReply(reply(c.time, c.size), kPos1);
        EXPECT_EQ(other.Log(), c.mismatch ? std::vector<std::string>{"R141@1"} : std::vector<std::string>{})
            << c.time - mapTime << " s, size " << c.size;
    }
}

// The diagnostics password and settings come only from a position, whole,
// and the password never reaches the log.
TEST(InitStrtPositionDataTest, DiagnosticsPasswordAndSettingsAreTakenOnlyFromAPosition) {
    CTempDir root;
    CRootFolderGuard rootGuard(root.Path());
    std::filesystem::create_directories(root / "groups");
    std::vector<std::string> logged;
    // The sink writes into a local vector, so it has to be removed before this test ends.
    SetLogSink([&logged](std::string_view line) { logged.emplace_back(line); });
    CClockGuard clock;
    CPositionRig rig(clock, kPos2);
    const Bytes password{'S', 'e', 'c', 'r', 'e', 't', '-', 'p', 'w', '9'};
    Bytes settings(CPositionState::kDiagSettingsSize);
    settings[12] = 1;

    rig.Handler().OnDiagPasswordPacket(CardPacketOf(0x80, 0, password, kPositionsTrc, kPos2), kPositionsTrc);
    rig.Handler().OnDiagSettingsPacket(CardPacketOf(0x81, 0, settings, kPositionsTrc, kPos2), kPositionsTrc);
    // The sender is a position this time, but the data is short: three of ten password bytes, and
    // four bytes instead of the full settings. A partial packet must not change a part of what is
    // kept.
    rig.Handler().OnDiagPasswordPacket(CardPacketOf(0x80, 0, {'S', 'e', 'c'}, kPos1, kPos2), kPos1);
    rig.Handler().OnDiagSettingsPacket(CardPacketOf(0x81, 0, {0, 0, 0, 1}, kPos1, kPos2), kPos1);
    EXPECT_EQ(rig.State().GetDiagPassword(), (std::array<uint8_t, 10>{}));
    EXPECT_EQ(rig.State().IsGscBusTestEnabled(), 0);
    EXPECT_FALSE(std::filesystem::exists(root / "groups" / "diagset.set"));
    // One line for each of the four refused packets: two from the TRC and two that are too short.
    EXPECT_EQ(logged.size(), 4u);

    rig.Handler().OnDiagPasswordPacket(CardPacketOf(0x80, 0, password, kPos1, kPos2), kPos1);
    rig.Handler().OnDiagSettingsPacket(CardPacketOf(0x81, 0, settings, kPos1, kPos2), kPos1);
    // Removed before the assertions below, because a failing ASSERT returns from the test at once
    // and would leave the sink pointing at a vector that is gone.
    SetLogSink(nullptr);
    const auto taken = rig.State().GetDiagPassword();
    EXPECT_TRUE(std::equal(taken.begin(), taken.end(), password.begin()));
    EXPECT_EQ(rig.State().IsGscBusTestEnabled(), 1);
    // A second state object has none of the values in memory, so finding them here proves that
    // they were written to the groups folder.
    CPositionState reloaded;
    ASSERT_EQ(reloaded.LoadDiagSettings(), 1);
    EXPECT_EQ(reloaded.GetDiagPassword(), taken);
    EXPECT_EQ(reloaded.IsGscBusTestEnabled(), 1);
    for (const std::string& line : logged) {
        // Three letters are searched for and not the whole password, so that a line quoting the
        // short packet or the start of the full one is found as well.
        EXPECT_EQ(line.find("Sec"), std::string::npos) << line;
    }
}

TEST(InitStrtPositionDataTest, ShiftSettingsReachTheStatisticsStore) {
    CClockGuard clock;
    CPositionRig rig(clock, kPos2);
    // Three 16-bit numbers, low byte first: 2, 1 and 7.
    rig.Handler().OnShiftSettingsPacket(CardPacketOf(0x94, 8, {2, 0, 1, 0, 7, 0}, kPos1, kAddrAllPositions),
                                        kPos1);
    EXPECT_EQ(rig.Statistics().GetPrintIntervals(), (std::array<int, 3>{2, 1, 7}));
    // Three bytes are less than the six needed. The whole packet is dropped, so not even the
    // complete first number, 3, is taken.
    rig.Handler().OnShiftSettingsPacket(CardPacketOf(0x94, 8, {3, 0, 0}, kPos1, kAddrAllPositions), kPos1);
    EXPECT_EQ(rig.Statistics().GetPrintIntervals(), (std::array<int, 3>{2, 1, 7}));
}

// ---- The controlling position ----

TEST(InitStrtControllerTest, SystemDiagnosticsAreHeldAndRestoredAroundTheStartUp) {
    CClockGuard clock;
    CPositionRig rig(clock, kPos1);
    std::array<uint8_t, CPositionState::kDiagSettingsSize> settings{};
    settings[12] = 1;  // GSC bus testing
    settings[16] = 1;
    rig.State().SetDiagSettings(settings);

    // The handler keeps the settings before it clears them in the position state; the restore
    // below depends on this copy, so the two calls belong together in this order.
    rig.Handler().SuspendSystemDiagnostics();
    EXPECT_EQ(rig.State().GetDiagSettings(), (std::array<uint8_t, CPositionState::kDiagSettingsSize>{}));
    EXPECT_EQ(rig.Diagnostics().Calls(), (std::vector<std::string>{"suspend"}));
    const std::string zeros =
        " 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 "
        "00 00 00 00 00 00 00 00";
    // 0x24 is the 36 bytes of the settings block, sent as zeros to the other position. A packet to
    // 0xFFFF and one to the positions' common address follow it.
    EXPECT_EQ(rig.TakeSentHex(),
              (std::vector<std::string>{"00 02 00 01 81 00 24" + zeros, "FF FF 00 01 81 08 01 00",
                                        "80 00 00 01 81 10 01 02"}));

    rig.Handler().RestoreSystemDiagnostics();
    EXPECT_EQ(rig.State().GetDiagSettings(), settings);
    EXPECT_EQ(rig.Diagnostics().Calls(), (std::vector<std::string>{"suspend", "broadcast", "resume"}));
    // The restored settings go out through the diagnostics service, recorded above as "broadcast",
    // and so do not show up among the rig's sent packets.
    EXPECT_TRUE(rig.TakeSent().empty());
}

// The start of each packet as hex text, at most `bytes` bytes.
std::vector<std::string> Prefixes(const std::vector<Bytes>& packets, size_t bytes) {
    std::vector<std::string> texts;
    for (const Bytes& packet : packets) {
        // The end is limited to the packet's own size; an iterator past it would be invalid for
        // the short packets.
        texts.push_back(Hex(Bytes(packet.begin(), packet.begin() + std::min(bytes, packet.size()))));
    }
    return texts;
}

class InitStrtInitializePositionTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Packets built for the card start-up carry the program's own address.
        ThePositionState().SetOwnAddress(kPos1);
        // Gives position 1 its one line assignment. It becomes the packet with payload 0E below:
        // count 1, a zero byte, position 01 00, number 0 and channel 05 10.
        m_rig.Pic(kPos1).SetAssignment(1, 0, kPos1, 0x1005);
        // Ready beforehand, so that a cleared flag after a failed initialization is a real change
        // and not the starting value.
        m_rig.Pic(kPos2).SetReady(1);
        m_rig.State().SetDiagPassword(std::array<uint8_t, 10>{'p', 'w'});
        std::array<uint8_t, CPositionState::kDiagSettingsSize> settings{};
        settings[0] = 1;
        m_rig.State().SetDiagSettings(settings);
        m_rig.Statistics().BuildRecords(m_rig.Table());  // 4 records: 2 packets
        m_rig.Statistics().SetPrintIntervals(2, 1, 7);
    }

    // The program-wide state outlives this fixture, so the address is put back for the tests that
    // run later.
    void TearDown() override { ThePositionState().SetOwnAddress(0); }

    CClockGuard m_clock;
    CPositionRig m_rig{m_clock, kPos1};
};

TEST_F(InitStrtInitializePositionTest, APositionGetsEverythingItNeedsAndIsMarkedInitialized) {
    // The answers lie in the order in which they are waited for: line assignments, card records,
    // and one for each of the two statistics packets. The wait drops packets it does not look for,
    // so another order would lose some of them.
    for (const Bytes& reply :
         {CardPacketOf(0x99, 1, {}, kPos2, kPos1), CardPacketOf(0x94, 3, {}, kPos2, kPos1),
          CardPacketOf(0x94, 5, {}, kPos2, kPos1), CardPacketOf(0x94, 5, {}, kPos2, kPos1)}) {
        m_rig.Queue(reply);
    }
    const uint32_t start = m_clock.Ticks();
    m_rig.Handler().InitializePosition(kPos2, *m_rig.Table().GetCard(kPos2));

    // 21 bytes show the short packets whole and the beginning of the long ones. B5 is 181, a count
    // byte and two statistics records of 90 bytes. The file query (94 30) goes first and is not
    // waited for, as the unmoved clock checked below shows.
    EXPECT_EQ(Prefixes(m_rig.TakeSent(), 21),
              (std::vector<std::string>{
                  "00 02 00 01 94 30 00",
                  "00 02 00 01 99 00 0E 01 00 01 00 00 00 05 10 01 00 00 00 00 00",
                  "00 02 00 01 94 00 5A 04 30 01 00 20 20 20 00 00 00 00 00 00 00",
                  "00 02 00 01 80 00 0A 70 77 00 00 00 00 00 00 00 00",
                  "00 02 00 01 81 00 24 01 00 00 00 00 00 00 00 00 00 00 00 00 00",
                  "00 02 00 01 94 20 B5 02 01 00 00 00 00 00 00 00 00 00 00 00 00",
                  "00 02 00 01 94 20 B5 02 05 00 00 00 00 00 00 00 00 00 00 00 00",
                  "80 00 00 01 94 40 06 02 00 01 00 07 00",
                  "00 02 00 01 82 08 00",
              }));
    EXPECT_EQ(m_rig.Pic(kPos2).IsInitialized(), 1);
    EXPECT_EQ(m_rig.Pic(kPos2).IsReady(), 1);
    EXPECT_EQ(m_rig.Log(), (std::vector<std::string>{"C501@2", "C502@2"}));
    EXPECT_EQ(m_clock.Ticks(), start);  // every answer was there
}

TEST_F(InitStrtInitializePositionTest, APositionThatDoesNotTakeItsCardRecordsIsLeftNotReady) {
    const uint32_t start = m_clock.Ticks();
    m_rig.Handler().InitializePosition(kPos2, *m_rig.Table().GetCard(kPos2));

    // A missing answer to the line assignments does not stop the sequence, but one to the card
    // records does: no password, settings, statistics or completion packet follows.
    EXPECT_EQ(
        Prefixes(m_rig.TakeSent(), 7),
        (std::vector<std::string>{"00 02 00 01 94 30 00", "00 02 00 01 99 00 0E", "00 02 00 01 94 00 5A"}));
    EXPECT_EQ(m_rig.Pic(kPos2).IsReady(), 0);
    EXPECT_EQ(m_rig.Pic(kPos2).IsInitialized(), 0);
    EXPECT_TRUE(m_rig.Log().empty());
    // A second for the line assignments' answer, a second for the records'.
    EXPECT_GE(m_clock.Ticks() - start, 2000u);
    // The upper limit leaves room for the slices in which the handler waits, and it rules out a
    // third wait of a second.
    EXPECT_LE(m_clock.Ticks() - start, 2100u);
}

// Destination and opcode of each packet: "0005:86".
std::vector<std::string> Routes(const std::vector<Bytes>& packets) {
    std::vector<std::string> routes;
    for (const Bytes& packet : packets) {
        // The destination appears as two hex bytes, followed by the opcode in hex and the sub-type
        // in decimal. A packet starting 00 02 00 01 94 30 gives "00 02:94/6".
        routes.push_back(Hex({packet[0], packet[1]}) + ":" + Hex({packet[4]}) + "/" +
                         std::to_string(CardPacket::SubType(packet)));
    }
    return routes;
}

TEST(InitStrtControllerTest, TheSystemStartPutsTheWorkingCardsOnLineThenInitializesTheOtherPositions) {
    CClockGuard clock;
    CPositionRig rig(clock, kPos1);
    rig.State().SetTemporaryScp();
    rig.State().SetState(PS_SYSTEM_START_UP);
    // Two cards that must be passed over, for different reasons: the ADC has failed, and the PIC
    // of position 2 is already in service. Position 2 is still initialized afterwards, because
    // that walk is separate from putting cards on line.
    rig.Table().GetCard(kAdc)->SetCardState(CRtCardDef::kCardNotResponding);
    rig.Table().GetCard(kPos2)->SetInService(1);

    rig.Handler().StartSystem();

    std::vector<std::string> routes = Routes(rig.TakeSent());
    // The cards in the map's order, the failed ADC and the card already in
    // service left out; the TRC also names its frequency.
    const std::vector<std::string> onLine = {"00 01:86/0", "00 01:82/2", "00 05:86/0", "00 05:82/2"};
    // Guards the copy of the first four entries below, and asks for one packet more, the beginning
    // of the other position's initialization.
    ASSERT_GE(routes.size(), onLine.size() + 1);
    std::vector<std::string> first(routes.begin(), routes.begin() + 4);
    EXPECT_EQ(first, onLine);
    // The program file query is the first packet of a position's initialization, so its place
    // marks where that phase begins. No on-line packet (86) may come after it.
    const auto query = std::find(routes.begin(), routes.end(), "00 02:94/6");
    ASSERT_NE(query, routes.end());
    EXPECT_EQ(std::count(query, routes.end(), "00 02:94/6"), 1);
    EXPECT_EQ(
        std::count_if(query, routes.end(), [](const std::string& r) { return r.find(":86/") != r.npos; }), 0);
    EXPECT_EQ(rig.Table().GetCard(kPos1)->GetInService(), 1);
    EXPECT_EQ(rig.Table().GetCard(kPositionsTrc)->GetInService(), 1);
    EXPECT_EQ(rig.Table().GetCard(kAdc)->GetInService(), 0);
}

// A position that starts while the controlling position starts the system
// bids while the start-up waits for its answer to packets it dropped: it is
// told the system runs (value 2) and says it is ready, the wait for it runs
// out. It is initialized by the running step, not left waiting its own minute
// to bid again.
TEST(InitStrtControllerTest, APositionReadyDuringTheSystemStartIsInitializedOnceTheSystemRuns) {
    CClockGuard clock;
    CPositionRig rig(clock, kPos1);
    rig.State().SetTemporaryScp();
    rig.State().SetState(PS_SYSTEM_START_UP);
    bool joined = false;
    // The callback runs when the handler waits, so the packets arrive in the middle of the
    // start-up and not before it. The flag queues them once, as each later slice of waiting calls
    // this again.
    rig.Timing().SetOnAdvance([&rig, &joined](uint32_t) {
        if (!joined) {
            joined = true;
            rig.Queue(CardPacketOf(0x85, 2, {0}, kPos2, 0x8000));
            rig.Queue(CardPacketOf(0x87, 0, {}, kPos2, kPos1));
        }
    });

    rig.Handler().ProcessStep();

    // Without a wait the callback would not have run, and the checks below would say nothing.
    ASSERT_TRUE(joined);
    EXPECT_EQ(rig.State().GetState(), PS_RUNNING);
    const std::vector<std::string> sent = rig.TakeSentHex();
    EXPECT_NE(std::find(sent.begin(), sent.end(), "00 02 00 01 85 10 01 02"), sent.end());
    // The start-up leaves mode 2 behind and not 0. Position 2 is ready but neither initialized nor
    // in service, and that is what the running step picks up next.
    EXPECT_EQ(rig.State().GetInitMode(), 2);
    EXPECT_EQ(rig.Pic(kPos2).IsReady(), 1);
    EXPECT_EQ(rig.Pic(kPos2).IsInitialized(), 0);
    EXPECT_EQ(rig.Pic(kPos2).GetInService(), 0);
    EXPECT_EQ(rig.Pic(kPos2).GetStartupState(), 0);
}

// Initialized by the start-up after it said it was ready, the position is
// not initialized a second time.
TEST(InitStrtControllerTest, APositionReadyBeforeItsTurnInTheSystemStartIsInitializedOnce) {
    CClockGuard clock;
    CPositionRig rig(clock, kPos1);
    rig.State().SetTemporaryScp();
    rig.State().SetState(PS_SYSTEM_START_UP);
    // Already in the queue when the step begins, so the position counts as ready before the walk
    // over the positions reaches it.
    rig.Queue(CardPacketOf(0x87, 0, {}, kPos2, kPos1));
    for (const Bytes& reply :
         {CardPacketOf(0x94, 3, {}, kPos2, kPos1), CardPacketOf(0x94, 5, {}, kPos2, kPos1),
          CardPacketOf(0x94, 5, {}, kPos2, kPos1)}) {
        rig.Queue(reply);
    }
    // Four cards give four statistics records and so two packets, which is why two answers of
    // sub-type 5 are queued. No line assignment is set up, so the answers begin with that for the
    // card records.
    rig.Statistics().BuildRecords(rig.Table());

    rig.Handler().ProcessStep();

    EXPECT_EQ(rig.State().GetState(), PS_RUNNING);
    EXPECT_EQ(rig.Pic(kPos2).IsInitialized(), 1);
    // Mode 0 means that no position is left to initialize. A 2 here would make the running step
    // send position 2 its data again.
    EXPECT_EQ(rig.State().GetInitMode(), 0);
}

// The operator presses Exit while the controller waits for the first other
// position's answer: the wait ends within a slice and no further position
// is started, where each would have cost seconds of waiting.
TEST(InitStrtControllerTest, ExitDuringTheSystemStartEndsTheWaitsAndTheWalkOverThePositions) {
    CClockGuard clock;
    CPositionRig rig(clock, kPos1);
    AddCardDefinition<CPicInfo>("POS3", 0, 3, rig.Table());
    AddCardDefinition<CPicInfo>("POS4", 0, 4, rig.Table());
    // The table was built in the rig's constructor, so it is built again to bring in the two new
    // positions.
    rig.Table().BuildCardTable(&rig.Table());
    rig.State().SetTemporaryScp();
    rig.State().SetState(PS_SYSTEM_START_UP);
    // Exit comes with the first slice of waiting, which is the one for position 2's answer.
    // Positions 3 and 4 are there to show that the walk stops as well as the wait.
    rig.Timing().SetOnAdvance([&rig](uint32_t) { rig.State().SetState(PS_EXIT_REQUESTED); });

    const uint32_t start = clock.Ticks();
    rig.Handler().StartSystem();

    EXPECT_LE(clock.Ticks() - start, CInitStrtProcessHndlr::kPollSliceMs);
    std::vector<std::string> routes = Routes(rig.TakeSent());
    // The query to position 2 went out before the exit. None goes to 3 or 4, and the exit state is
    // not overwritten by the end of the start-up.
    EXPECT_EQ(std::count(routes.begin(), routes.end(), "00 02:94/6"), 1);
    EXPECT_EQ(std::count(routes.begin(), routes.end(), "00 03:94/6"), 0);
    EXPECT_EQ(std::count(routes.begin(), routes.end(), "00 04:94/6"), 0);
    EXPECT_EQ(rig.State().GetState(), PS_EXIT_REQUESTED);
}

// The configured SCP that waited while a temporary SCP started the system
// hands its own PIC the audio slot tables and the working cards their slots.
TEST(InitStrtControllerTest, TheScpTakingOverGivesTheAudioSlotsAgain) {
    CClockGuard clock;
    CPositionRig rig(clock, kPos2);
    rig.State().SetScp();
    rig.State().m_nScpActive = 1;
    rig.State().SetState(PS_SYSTEM_START_UP);
    rig.Handler().m_nTakeover = 1;
    // One stored slot table with just its length and first two payload bytes set. The destination
    // FF FD, the source, the opcode and the sub-type in the packet expected below come from the
    // handler when it sends.
    rig.Handler().m_nAudioSlotPackets = 1;
    CardPacket::Buffer& table = rig.Handler().m_audioSlotPackets[0];
    table[CardPacket::kLengthByte] = 10;
    table[7] = 0x00;
    table[8] = 0x01;
    // Neither of these two cards is given slots: one is in state kCardReady, the other does not
    // respond. That leaves the PIC of position 2 and the ADC, whose states stay as built.
    rig.Table().GetCard(kPositionsTrc)->SetCardState(CRtCardDef::kCardReady);
    rig.Table().GetCard(kPos1)->SetCardState(CRtCardDef::kCardNotResponding);
    // Sub-type 3 answers the slot table, and sub-type 1 the slots of a single card. The source has
    // the card's id in its top four bits, and the answers are queued in the order of the packets
    // they belong to.
    rig.Queue(CardPacketOf(0x84, 3, {}, 0x3000 | kPos2, kPos2));
    rig.Queue(CardPacketOf(0x84, 1, {}, 0x3000 | kPos2, kPos2));
    rig.Queue(CardPacketOf(0x84, 1, {}, 0x4000 | kAdc, kPos2));

    rig.Handler().StartSystem();

    const std::vector<Bytes> sent = rig.TakeSent();
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(Hex(sent[0]), "FF FD 00 02 84 10 0A 00 01 00 00 00 00 00 00 00 00");
    const auto slotsOf = [&](uint16_t index) {
        // The slots are read from the card and compared with what was sent, so the test does not
        // fix particular numbers. The fourth payload byte is 1 for both cards.
        const auto slots = rig.Table().GetCard(index)->GetAudioSlots();
        return Hex({0x00, static_cast<uint8_t>(index), 0x00, kPos2, 0x84, 0x00, 0x04, slots[0], slots[1],
                    slots[2], 0x01});
    };
    // In the order of the card indexes.
    EXPECT_EQ(Hex(sent[1]), slotsOf(kPos2));
    EXPECT_EQ(Hex(sent[2]), slotsOf(kAdc));
    // The flag is cleared once the slots are given, so a later system start does not repeat this.
    EXPECT_EQ(rig.Handler().m_nTakeover, 0);
    EXPECT_EQ(clock.Ticks(), 0u);  // every answer was there
}
