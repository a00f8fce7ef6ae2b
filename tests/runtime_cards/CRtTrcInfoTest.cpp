/*
 * Drives runtime TRC cards with hand-built report packets and checks the state they keep, the
 * errors and posts they cause, and the byte layouts they produce. TakeStatus stores a self-test
 * report for CheckSelfTest to judge, while CheckStatusChange is handed its packet directly; both
 * speak to a recorder whose strings start with R for a raised code, C for a cleared one and P for
 * a post. Tests on backups, demo standby and position ownership build a card table first; the
 * others use a freshly reset card. Own address and side tone level are shared state, so tests that
 * change them take a guard or put the old value back.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "model/cards/CTriInfo.h"
#include "runtime/core/app/CPositionState.h"
#include "runtime/core/cards/CCardTable.h"
#include "runtime/core/cards/CRtTrcInfo.h"
#include "runtime/core/cards/CRtTriInfo.h"
#include "runtime/core/cards/RtCardFactory.h"
#include "runtime/core/device/CFunctionHndlr.h"
#include "runtime/core/state/CPositionStores.h"
#include "tests/runtime_cards/RadioCardTestUtil.h"
#include "tests/support/CCapturingTxThread.h"
#include "tests/support/CCardLockProbe.h"
#include "tests/support/CPositionRuntimeGuard.h"
#include "tests/support/CRecordingKeyHost.h"
#include "tests/support/CRecordingServices.h"
#include "tests/support/CardTableTestUtil.h"

namespace {

// In decimal this is 18, which is why the recorded calls below end in @18 or :18. The cage sits in
// the upper four bits and the slot in the lower four.
constexpr uint16_t kTrcLocation = 0x12;  // cage 1, slot 2

std::unique_ptr<CRtTrcInfo> MakeTrc() {
    return MakeResetCard<CRtTrcInfo>(1, 2);
}

// Entries are appended, so the first call fills frequency 0, the one a reset card is on. A current
// code of 0 together with a mux of 0 leaves the entry without DC keying. The list owns the entry,
// and the reference is good for as long as the list keeps it.
CFreqInfo& AddFrequency(CRtTrcInfo& card, uint32_t tone, uint32_t dcCurrent = 0, int32_t mux = 0,
                        std::string fcc = "") {
    auto entry = std::make_unique<CFreqInfo>();
    entry->m_nKeyingTone = tone;
    entry->m_nDcCurrent = dcCurrent;
    entry->m_nMux = mux;
    entry->m_strFccCode = std::move(fcc);
    card.m_freqList.push_back(std::move(entry));
    return *card.m_freqList.back();
}

// Self-test report: all base tests passed, the given byte 2.
void TakeSelfTest(CRtTrcInfo& card, uint8_t selfTest2) {
    // Storing the report raises no error by itself, since no services are passed in. CheckSelfTest
    // has to follow before a recorder holds anything to compare.
    card.TakeStatus(CardPacketOf(0x20, 0, {'1', '0', '0', 0, 0x1F, selfTest2}));
}

// Looks for an exact match anywhere in the list, whatever the order and whatever else was
// recorded. That suits status changes, where other codes may stand beside the one under test.
bool Has(const std::vector<std::string>& calls, const std::string& call) {
    return std::find(calls.begin(), calls.end(), call) != calls.end();
}

}  // namespace

TEST(CRtTrcInfoTest, ResetGivesTheIdleChannel) {
    auto card = MakeTrc();
    // The setters move these fields off their idle values first, so the checks after ResetStatus
    // cannot pass on what construction left behind.
    card->SetRepeaterState(0);
    card->SetEipTone(1, 0x0105);
    card->SetLoopTestBits(0);
    card->SetCallLight(1);
    card->SetFrequencyAndReported(3);
    card->GetAuxIo().SetInputs(0);
    card->ResetStatus();

    // Idle is not zero throughout: the repeater state returns to 1, the loop bits to all passed
    // and the auxiliary inputs to 0x3F, six bits set.
    EXPECT_EQ(card->GetRepeaterState(), 1);
    EXPECT_EQ(card->GetLoopTestBits(), CRtTrcInfo::kLoopAllPassed);
    uint16_t source = 0;
    EXPECT_EQ(card->GetEipToneInfo(source), 0);
    EXPECT_EQ(source, 0xFFFF);
    EXPECT_EQ(card->GetCallLight(), 0);
    EXPECT_EQ(card->GetFrequency(), 0);
    EXPECT_EQ(card->GetReportedFrequency(), 0);
    EXPECT_EQ(card->GetAuxIo().GetInputs(), 0x3F);
    EXPECT_EQ(card->IsStandby(), 0);
    // Starting from x, an empty result shows that GetLastAni wrote to the string. The time is
    // nonzero even though no identification has been set.
    std::string ani = "x";
    EXPECT_NE(card->GetLastAni(ani).GetTime(), 0);
    EXPECT_EQ(ani, "");
}

TEST(CRtTrcInfoTest, SelfTestRaisesLoopAndDcKeyingErrors) {
    struct Case {
        bool dcKeying;
        uint8_t selfTest2;
        std::vector<std::string> errors;
        uint8_t loopBits;
    };
    // Bits 2 to 5 of the self-test byte mean passed, so 0x3C raises nothing. A missing 0x04 gives
    // 108, but only with DC keying; missing 0x08, 0x10 and 0x20 give 109, 110 and 111 and also
    // drop loop bits 0x01, 0x02 and 0x08. With 0x34, bit 0x08 is missing, so R109 is raised and
    // the loop bits fall from 0x0B to 0x0A.
    const Case cases[] = {
        {false, 0x00, {"R109@18", "R110@18", "R111@18"}, 0x00},
        {false, 0x3C, {}, 0x0B},
        {false, 0x38, {}, 0x0B},  // no DC keying: the missing DC keying card does not matter
        {true, 0x38, {"R108@18"}, 0x0B},
        {true, 0x00, {"R108@18", "R109@18", "R110@18", "R111@18"}, 0x00},
        {false, 0x34, {"R109@18"}, 0x0A},
        {false, 0x2C, {"R110@18"}, 0x09},
        {false, 0x1C, {"R111@18"}, 0x03},
    };
    for (const auto& c : cases) {
        CRecordingServices services;
        auto card = MakeTrc();
        AddFrequency(*card, 1, c.dcKeying ? 42 : 0);
        TakeSelfTest(*card, c.selfTest2);
        card->CheckSelfTest(&services, kTrcLocation, kCardTypeTrc);
        EXPECT_EQ(Errors(services), c.errors) << int(c.selfTest2) << " dc " << c.dcKeying;
        EXPECT_EQ(card->GetLoopTestBits(), c.loopBits) << int(c.selfTest2);
    }
    // The mux flag alone also means DC keying.
    CRecordingServices services;
    // A fresh card, so that no DC current from the loop above can account for R108: this entry has
    // current code 0 and mux 1.
    auto card = MakeTrc();
    AddFrequency(*card, 1, 0, 1);
    TakeSelfTest(*card, 0x38);
    card->CheckSelfTest(&services, kTrcLocation, kCardTypeTrc);
    EXPECT_EQ(Errors(services), std::vector<std::string>{"R108@18"});
}

TEST(CRtTrcInfoTest, StatusChangeRaisesAndClearsDcKeyingErrors) {
    for (const bool dcKeying : {false, true}) {
        CRecordingServices services;
        auto card = MakeTrc();
        AddFrequency(*card, 1, dcKeying ? 30 : 0);
        // Bit 0x80 of the first status byte belongs to code 212 and bit 0x01 of the second to 213.
        // Without DC keying, 212 is passed over and its fault bit stays clear, while 213 is
        // handled either way.
        card->CheckStatusChange(&services, kTrcLocation, kCardTypeTrc, CardPacketOf(0x20, 0, {0x80, 0x01}));
        const auto raised = Errors(services);
        EXPECT_EQ(Has(raised, "R212@18"), dcKeying);
        EXPECT_TRUE(Has(raised, "R213@18"));
        EXPECT_EQ(card->GetFaultByte(1) & 0x80, dcKeying ? 0x80 : 0);
        EXPECT_EQ(card->GetFaultByte(2) & 0x01, 0x01);

        // Emptying the recorder keeps the first round's R entries out of the second. The zero
        // status then lets the bits fall, and a code that was not raised, 212 without DC keying,
        // is not cleared either.
        services.Clear();
        card->CheckStatusChange(&services, kTrcLocation, kCardTypeTrc, CardPacketOf(0x20, 0, {0x00, 0x00}));
        const auto cleared = Errors(services);
        EXPECT_EQ(Has(cleared, "C212@18"), dcKeying);
        EXPECT_TRUE(Has(cleared, "C213@18"));
        EXPECT_EQ(card->GetFaultByte(1), 0);
        EXPECT_EQ(card->GetFaultByte(2), 0);
    }
}

TEST(CRtTrcInfoTest, VoterInterfaceFailureMarksAllInputsFailedAndRecovers) {
    CRecordingServices services;
    auto card = MakeTrc();
    // Three different bytes show which of them gets overwritten: the third alone, to 0x00 on
    // failure and to 0xFF on recovery.
    card->GetVoterState().SetInputStatus(0x12, 0x34, 0x56);

    // Bit 0x02 of the second status byte reports the failure. Input 0 then reads as state 3, and
    // 214 is raised without a post.
    card->CheckStatusChange(&services, kTrcLocation, kCardTypeTrc, CardPacketOf(0x20, 0, {0x00, 0x02}));
    std::array<uint8_t, 3> status{};
    card->GetVoterState().GetInputStatus(status[0], status[1], status[2]);
    EXPECT_EQ(status, (std::array<uint8_t, 3>{0x12, 0x34, 0x00}));
    EXPECT_EQ(card->GetVoterState().GetInputState(0), 3);
    EXPECT_TRUE(Has(services.Calls(), "R214@18"));
    EXPECT_FALSE(Has(services.Calls(), "P32834:18"));

    // Recovery does more than clear 214: it also posts 32834, which the failure above must not do.
    // The recorder is emptied so that the post can be pinned to this second call.
    services.Clear();
    card->CheckStatusChange(&services, kTrcLocation, kCardTypeTrc, CardPacketOf(0x20, 0, {0x00, 0x00}));
    card->GetVoterState().GetInputStatus(status[0], status[1], status[2]);
    EXPECT_EQ(status, (std::array<uint8_t, 3>{0x12, 0x34, 0xFF}));
    EXPECT_TRUE(Has(services.Calls(), "P32834:18"));
    EXPECT_TRUE(Has(services.Calls(), "C214@18"));
}

// Neither the error log nor the poster is reached with the card locked.
TEST(CRtTrcInfoTest, CardLockIsFreeWhileCallingOut) {
    CRecordingServices services;
    auto trc = MakeTrc();
    // The current code turns DC keying on, so the calls for codes 108 and 212 are made under the
    // probe as well.
    AddFrequency(*trc, 1, 42);
    auto tri = MakeResetCard<CRtTriInfo>(1, 4);
    CCardLockProbe probe(services);
    for (CRtCardDef* card : {static_cast<CRtCardDef*>(trc.get()), static_cast<CRtCardDef*>(tri.get())}) {
        // The probe has to know the card before its checks start, because it counts the calls made
        // while the watched card is locked.
        probe.Watch(card);
        const int type = card == trc.get() ? kCardTypeTrc : kCardTypeTri;
        card->TakeStatus(CardPacketOf(0x20, 0, {'1', '0', '0', 0, 0x00, 0x00}));
        card->CheckSelfTest(&services, kTrcLocation, type);
        // Setting the bits and then dropping them takes the card through raising and clearing, and
        // the fall of 0x02 also brings the recovery post.
        card->CheckStatusChange(&services, kTrcLocation, type, CardPacketOf(0x20, 0, {0x81, 0x03}));
        card->CheckStatusChange(&services, kTrcLocation, type, CardPacketOf(0x20, 0, {0x00, 0x00}));
    }
    EXPECT_TRUE(Has(services.Calls(), "P32834:18"));
    // Zero locked calls would prove nothing if hardly anything had called out, hence the demand
    // for more than 20 recorded calls.
    EXPECT_GT(services.Calls().size(), 20U);
    EXPECT_EQ(probe.LockedCalls(), 0);
}

TEST(CRtTrcInfoTest, StatusChangedLooksAtItsOwnBitsToo) {
    struct Case {
        uint8_t fault1, fault2, statusA, statusB;
        int changed;
    };
    // A change is a watched status bit that is set while its stored fault bit is not. Stored 0x01
    // against reported 0x02 in the second byte leaves 0x02 as new, so the answer is 1; stored 0x03
    // against 0x00 leaves nothing. Bit 0x04 of the second byte is not watched.
    const Case cases[] = {
        {0x00, 0x00, 0x00, 0x00, 0}, {0x00, 0x00, 0x01, 0x00, 1},  // base bits
        {0x00, 0x00, 0x80, 0x00, 1},                               // DC keying card
        {0x80, 0x00, 0x80, 0x00, 0}, {0x80, 0x00, 0x00, 0x00, 0},  // a bit going down is no change here
        {0x00, 0x00, 0x00, 0x01, 1}, {0x00, 0x00, 0x00, 0x02, 1}, {0x00, 0x03, 0x00, 0x03, 0},
        {0x00, 0x01, 0x00, 0x02, 1}, {0x00, 0x03, 0x00, 0x00, 0}, {0x00, 0x00, 0x00, 0x04, 0},
    };
    for (const auto& c : cases) {
        auto card = MakeTrc();
        // Stored faults are seeded directly rather than through CheckStatusChange, which keeps the
        // comparison apart from the raising of errors.
        card->SetFaultBits(1, c.fault1);
        card->SetFaultBits(2, c.fault2);
        EXPECT_EQ(card->StatusChanged(CardPacketOf(0x20, 0, {c.statusA, c.statusB})), c.changed)
            << int(c.fault1) << " " << int(c.fault2) << " " << int(c.statusA) << " " << int(c.statusB);
    }
}

TEST(CRtTrcInfoTest, BusyReportsByType) {
    // Subtype 1 sets and subtype 0 clears. Setting turns types 0, 1, 2, 3, 5, 6 and 7 into kinds
    // 1, 2, 3, 1, 4, 5 and 6, and types 6 and 7 leave the source alone. Clearing by type 0 or 7
    // zeroes the kind, keeps the source and moves the current frequency to the reported one unless
    // m_nLocalFreqChange is set. Type 4 is left to the next test.
    struct Case {
        uint8_t type;
        uint8_t subtype;
        int32_t localFrequencyChange;
        int32_t kind;
        uint16_t source;
        uint8_t reported;
        uint8_t current;
    };
    // Every case starts busy of kind 2 from 0x0777 on reported frequency 7,
    // current frequency 1; the report carries source 0x0105 and frequency 4.
    const Case cases[] = {
        {0, 1, 0, 1, 0x0105, 4, 1}, {1, 1, 0, 2, 0x0105, 4, 1},
        {2, 1, 0, 3, 0x0105, 4, 1}, {3, 1, 0, 1, 0x0105, 7, 1},  // type 3 carries no frequency
        {5, 1, 0, 4, 0x0105, 4, 1}, {6, 1, 0, 5, 0x0777, 4, 1},
        {7, 1, 0, 6, 0x0777, 4, 1}, {9, 1, 0, 2, 0x0105, 7, 1},  // unknown type: kind unchanged
        {0, 0, 0, 0, 0x0777, 4, 4}, {7, 0, 0, 0, 0x0777, 4, 4},
        {0, 0, 1, 0, 0x0777, 4, 1},  // local frequency change: only the reported one moves
        {3, 0, 0, 2, 0x0777, 7, 1}, {8, 0, 0, 2, 0x0777, 7, 1},
    };
    for (const auto& c : cases) {
        auto card = MakeTrc();
        card->m_nLocalFreqChange = c.localFrequencyChange;
        card->SetFrequency(1);
        // Sets up the starting state. The source arrives high byte first, 0x07 and 0x77 making
        // 0x0777, and frequency 7 moves the reported value while the current one stays 1.
        card->TakeBusyStatus(CardPacketOf(0x21, 1, {1, 0x07, 0x77, 7}));
        card->TakeBusyStatus(CardPacketOf(0x21, c.subtype, {c.type, 0x01, 0x05, 4}));
        const std::string label = std::to_string(c.type) + "/" + std::to_string(c.subtype);
        EXPECT_EQ(card->GetBusyState(), c.kind) << label;
        EXPECT_EQ(card->GetBusySource(), c.source) << label;
        EXPECT_EQ(card->GetReportedFrequency(), c.reported) << label;
        EXPECT_EQ(card->GetFrequency(), c.current) << label;
        EXPECT_EQ(card->IsPaBusy(), 0) << label;
    }
}

TEST(CRtTrcInfoTest, PublicAddressBusyTouchesOnlyItsOwnFields) {
    auto card = MakeTrc();
    card->TakeBusyStatus(CardPacketOf(0x21, 1, {1, 0x07, 0x77, 7}));
    // Type 4 carries frequency 9 here, yet the reported one stays 7. Flag and source 0x0222 have
    // fields of their own, so a channel can be busy in both ways at once.
    card->TakeBusyStatus(CardPacketOf(0x21, 1, {4, 0x02, 0x22, 9}));
    EXPECT_EQ(card->IsPaBusy(), 1);
    EXPECT_EQ(card->GetPaBusySource(), 0x0222);
    EXPECT_EQ(card->GetBusyState(), 2);
    EXPECT_EQ(card->GetBusySource(), 0x0777);
    EXPECT_EQ(card->GetReportedFrequency(), 7);
    card->TakeBusyStatus(CardPacketOf(0x21, 0, {4, 0, 0, 0}));
    EXPECT_EQ(card->IsPaBusy(), 0);
    EXPECT_EQ(card->GetBusyState(), 2);
    // A truncated report changes nothing.
    card->TakeBusyStatus(CardPacketOf(0x21, 0, {0, 0}));
    // At full length, type 0 with subtype 0 would have brought the kind to 0. That it is still 2
    // shows the two-byte report was dropped as a whole.
    EXPECT_EQ(card->GetBusyState(), 2);
}

TEST(CRtTrcInfoTest, BusyFromThisPositionComparesWithTheOwnAddress) {
    // The own address is global position state, so the guard is in place before the first change
    // to it.
    CPositionRuntimeGuard globals;
    auto card = MakeTrc();
    ThePositionState().SetOwnAddress(0x0105);
    card->TakeBusyStatus(CardPacketOf(0x21, 1, {0, 0x01, 0x05, 0}));
    EXPECT_EQ(card->IsBusyFromThisPosition(), 1);
    card->TakeBusyStatus(CardPacketOf(0x21, 1, {0, 0x01, 0x06, 0}));
    EXPECT_EQ(card->IsBusyFromThisPosition(), 0);
}

// A card answers for the position of the table that built it: a table
// without a position, like a card outside any table, has no own address.
TEST(CRtTrcInfoTest, BusyFromThisPositionFollowsTheTablesPosition) {
    // The table is given this object's address, so the object is declared first: locals are
    // destroyed in reverse order, and the position outlives the table.
    CPositionStores position;
    position.SetOwnAddress(0x0105);
    CCardTable withPosition(&position);
    CCardTable withoutPosition;
    for (CCardTable* table : {&withPosition, &withoutPosition}) {
        // Both tables get the same definition at cage 1, slot 2, and differ in their position
        // alone, so a different answer can come from nothing else.
        AddCardDefinition<CTrcInfo>("Fire", 1, 2, *table);
        table->BuildCardTable(table);
    }
    auto* own = DynamicDowncast<CRtTrcInfo>(withPosition.GetCard(0x12));
    auto* other = DynamicDowncast<CRtTrcInfo>(withoutPosition.GetCard(0x12));
    ASSERT_NE(own, nullptr);
    ASSERT_NE(other, nullptr);
    for (CRtTrcInfo* card : {own, other}) {
        card->TakeBusyStatus(CardPacketOf(0x21, 1, {0, 0x01, 0x05, 0}));
    }
    EXPECT_EQ(own->IsBusyFromThisPosition(), 1);
    EXPECT_EQ(other->IsBusyFromThisPosition(), 0);
    // No new report arrives, yet the answer turns to 0. The position's address is read when the
    // question is asked, not kept from the table build or from the report.
    position.SetOwnAddress(0x0106);
    EXPECT_EQ(own->IsBusyFromThisPosition(), 0);
}

TEST(CRtTrcInfoTest, PatchGroupReportsKeepThePreviousGroup) {
    auto card = MakeTrc();
    // The bytes are the group, then the source with its high byte first. Subtype 1 sets and
    // subtype 0 clears, and both move the group being replaced to previous: the current group runs
    // 5, 9, 0 while the previous one runs 0, 5, 9.
    card->TakePatchGroup(CardPacketOf(0x24, 1, {5, 0x01, 0x07}));
    EXPECT_EQ(card->GetPatchGroup(), 5);
    EXPECT_EQ(card->GetPatchSource(), 0x0107);
    EXPECT_EQ(card->GetPreviousPatchGroup(), 0);
    card->TakePatchGroup(CardPacketOf(0x24, 1, {9, 0x01, 0x08}));
    EXPECT_EQ(card->GetPreviousPatchGroup(), 5);
    card->TakePatchGroup(CardPacketOf(0x24, 0, {9, 0x01, 0x08}));
    EXPECT_EQ(card->GetPatchGroup(), 0);
    EXPECT_EQ(card->GetPatchSource(), 0);
    EXPECT_EQ(card->GetPreviousPatchGroup(), 9);
}

TEST(CRtTrcInfoTest, ConfigBlockOfTheDefaultCard) {
    auto card = MakeTrc();
    // Tones are packed as a 16-bit word, high byte first, at 8.192 per Hz with the fraction
    // dropped: 2175 x 8.192 = 17817.6, kept as 17817 or 0x4599. On the same scale the keying words
    // 0x4199, 0x3199 and 0x2E66 further down are 2050, 1550 and 1450 Hz.
    const auto b = Block(*card);
    EXPECT_EQ(b[0], 0);
    EXPECT_EQ(b[1], 0x00);  // receive -10 dBm: no attenuation
    EXPECT_EQ(b[2], 0x31);  // transmit 0 dBm: 9.3 dB = 6 + 3 + 0.2
    EXPECT_EQ((std::array<uint8_t, 2>{b[3], b[4]}), (std::array<uint8_t, 2>{0x45, 0x99}));  // 2175 Hz
    EXPECT_EQ((std::array<uint8_t, 2>{b[7], b[8]}), (std::array<uint8_t, 2>{0, 120}));
    EXPECT_EQ((std::array<uint8_t, 2>{b[11], b[12]}), (std::array<uint8_t, 2>{0, 40}));
    EXPECT_EQ(b[19], 13);  // VOX -35 dB
    EXPECT_EQ(b[22], 3);
    EXPECT_EQ(b[23], 0x1C);  // log output: -10 + 15.5
    EXPECT_EQ(b[29], 0x48);  // "Log", 600 ohm termination; 4-wire control lines
    EXPECT_EQ(b[30], 0x00);
    // Monitor and repeater disable keyed by tone.
    EXPECT_EQ((std::vector<uint8_t>(b.begin() + 83, b.begin() + 95)),
              (std::vector<uint8_t>{0x41, 0x99, 0, 0, 0, 0, 0x31, 0x99, 0x2E, 0x66, 0, 0}));
    // No R2 mute, no ANI, 2175 Hz notch.
    EXPECT_EQ((std::vector<uint8_t>(b.begin() + 97, b.begin() + 101)), (std::vector<uint8_t>(4, 0)));
    // This range runs to byte 113, the last of the block. The 0x01 in it is byte 111, the notch
    // flags: 0x01 for 2175 Hz and 0x02 for 1950 Hz.
    EXPECT_EQ((std::vector<uint8_t>(b.begin() + 103, b.end())),
              (std::vector<uint8_t>{0, 0, 0, 0, 0, 0, 0, 0, 0x01, 0, 0}));
    // Without frequency entries no group is filled.
    EXPECT_TRUE(std::all_of(b.begin() + 31, b.begin() + 83, [](uint8_t v) { return v == 0; }));
}

TEST(CRtTrcInfoTest, ConfigBlockFrequencyGroupsAndDcCodes) {
    auto card = MakeTrc();
    AddFrequency(*card, 1, 42);    // 1950 Hz, +0.5 mA
    AddFrequency(*card, 0, 0, 1);  // no tone, mux
    AddFrequency(*card, 16, 1);    // 650 Hz, -20 mA
    // Bytes 31 to 33 hold the DC codes of the three entries: eight times the current, plus 1 if
    // negative or 2 if positive, so -20 mA is 0xA0 + 1 = 0xA1 and +0.5 mA is 4 + 2 = 0x06. From
    // byte 35 on, three-byte groups hold the tone word and a flag byte with 0x80 for mux.
    const auto b = Block(*card);
    EXPECT_EQ(
        (std::vector<uint8_t>(b.begin() + 31, b.begin() + 44)),
        (std::vector<uint8_t>{0x06, 0x00, 0xA1, 0x00, 0x3E, 0x66, 0x00, 0x00, 0x00, 0x80, 0x14, 0xCC, 0x00}));
    EXPECT_TRUE(std::all_of(b.begin() + 44, b.begin() + 83, [](uint8_t v) { return v == 0; }));

    // Sixteen groups at most; "Max. Frequencies" 0 leaves the groups empty
    // but keeps the DC codes.
    for (int i = 3; i < 20; ++i) {
        // Seventeen more entries make twenty, four beyond the limit.
        AddFrequency(*card, 2);
    }
    const auto full = Block(*card);
    // The sixteenth group starts at 35 + 15 x 3 = 80 and ends at 82. Byte 83 begins the monitor
    // tone, and its 0x41 shows that no seventeenth group was written over it.
    EXPECT_EQ((std::array<uint8_t, 3>{full[80], full[81], full[82]}),
              (std::array<uint8_t, 3>{0x3B, 0x32, 0}));
    EXPECT_EQ(full[83], 0x41);
    card->m_nMaxFrequencies = 0;
    const auto none = Block(*card);
    EXPECT_EQ(none[31], 0x06);
    EXPECT_TRUE(std::all_of(none.begin() + 35, none.begin() + 83, [](uint8_t v) { return v == 0; }));
}

TEST(CRtTrcInfoTest, ConfigBlockSettings) {
    auto card = MakeTrc();
    // These settings count one higher than the current codes of a frequency entry, where 1 is -20
    // mA. They appear as 0xA1 in byte 87 and 0xA2 in byte 93, and the tone bytes around them turn
    // to 0 because the keying is by current.
    card->m_nMonitorKeying = 2;           // -20.0 mA
    card->m_nRepeaterDisableKeying = 82;  // +20.0 mA
    card->m_nR2Mute = 1;
    card->m_nControlLines = 0;
    card->m_nLoggingOutput = 1;
    card->m_nDuplex = 1;
    card->m_nMorseCodeId = 1;
    card->m_n600OhmTermination = 0;
    card->m_nBurstDeEmphasize = 1;
    card->m_nBusyActiveHigh = 1;
    card->m_nMuteControl = 1;
    card->m_nPreToneDelay = 0x0123;
    card->m_nAniEnabled = 1;
    card->m_nAniDecoderType = 1;
    card->m_nAniModel = 1;
    // Six characters go in, but the block takes four: A to D in bytes 106 to 109.
    card->m_strAniReceiverId = "ABCDEF";
    card->m_nCallLightDisable = 1;
    card->m_nRx2175Notch = 0;
    card->m_nRx1950Notch = 1;
    card->m_nEnableCor = 1;
    card->m_nCorRelay = 5;
    // The level belongs to the shared card table, not to this card. It is put back right after the
    // block is built and before any check, so later tests do not find 2.0 there.
    const float sideTone = TheCardTable().m_qelInfo.m_fSideToneLevel;
    TheCardTable().m_qelInfo.m_fSideToneLevel = 2.0F;
    auto b = Block(*card);
    TheCardTable().m_qelInfo.m_fSideToneLevel = sideTone;

    EXPECT_EQ(b[23], 0x82);  // P.A.: -10 + 9.5
    // Neither default bit, 0x40 or 0x08, is left, since log output, 600 ohm termination and
    // control lines have all been switched over.
    EXPECT_EQ(b[29], 0x01 | 0x10 | 0x20 | 0x80);
    EXPECT_EQ(b[30], 0x01 | 0x08);
    EXPECT_EQ((std::vector<uint8_t>(b.begin() + 83, b.begin() + 103)),
              (std::vector<uint8_t>{0,    0, 0,    0,    0xA1, 0,    0,    0,    0,    0,
                                    0xA2, 0, 0x01, 0x23, 0x37, 0xFF, 0x34, 0xCC, 0x7F, 0xFF}));
    EXPECT_EQ((std::vector<uint8_t>(b.begin() + 103, b.end())),
              (std::vector<uint8_t>{1, 1, 1, 'A', 'B', 'C', 'D', 1, 0x02, 1, 5}));

    // An audio distribution channel logs whatever its output.
    card->SetAudioDistributionChannel(1);
    EXPECT_EQ(Block(*card)[23], 0x1C);
}

TEST(CRtTrcInfoTest, ConfigMatchesOnlyTheWholeBlock) {
    auto card = MakeTrc();
    AddFrequency(*card, 3, 50);
    auto block = Block(*card);
    std::vector<uint8_t> reported(block.begin(), block.end());
    reported.push_back(0x55);  // bytes after the block do not count
    EXPECT_EQ(card->ConfigMatches(reported), 1);
    // First, inner and last byte of the 114-byte block: flipping one bit in any of these is enough
    // for a mismatch. The copy is renewed on each pass, so the changes do not add up.
    for (const size_t i : {size_t{0}, size_t{33}, size_t{113}}) {
        auto changed = reported;
        changed[i] ^= 0x01;
        EXPECT_EQ(card->ConfigMatches(changed), 0) << i;
    }
    // One byte short is refused in both directions: a 113-byte report does not match, and a
    // 113-byte buffer gets no block and a returned size of 0.
    EXPECT_EQ(card->ConfigMatches(std::span<const uint8_t>(reported.data(), 113)), 0);
    std::array<uint8_t, 113> small{};
    EXPECT_EQ(card->BuildConfigBlock(small), 0U);
}

TEST(CRtTrcInfoTest, BurstCodes) {
    auto card = MakeTrc();
    card->SetFrequency(0x13);  // only the low 4 bits are kept
    std::array<uint8_t, 4> code{};

    // Byte 0 holds the digit count in its top three bits, 0x10 as the sign that there is content,
    // and the frequency in the low four bits. Four digits on frequency 3 give 0x80 | 0x10 | 0x03.
    // The digits follow two to a byte, with * as 0xE and # as 0xF.
    card->SetBurstDtmfDigits(4, "12*#");
    card->GetBurstToneCode(code);
    EXPECT_EQ(code, (std::array<uint8_t, 4>{0x80 | 0x10 | 0x03, 0x12, 0xEF, 0x00}));

    // Eight digits are cut to six, as many as three bytes hold, and the count is stored as 6,
    // hence 0xC0.
    card->SetBurstDtmfDigits(8, "12345678");
    card->GetBurstToneCode(code);
    EXPECT_EQ(code, (std::array<uint8_t, 4>{0xC0 | 0x10 | 0x03, 0x12, 0x34, 0x56}));

    // A tone takes the place of the digits: the count drops to 0 and bytes 1 and 2 carry the tone
    // word. A tone of 0 leaves no content, so further down 0x10 disappears as well.
    card->SetBurstToneFrequency(1950.0F);
    EXPECT_EQ(card->GetBurstDigitCount(), 0);
    card->GetBurstToneCode(code);
    EXPECT_EQ(code, (std::array<uint8_t, 4>{0x13, 0x3E, 0x66, 0x00}));

    card->SetBurstToneFrequency(0.0F);
    card->GetBurstToneCode(code);
    EXPECT_EQ(code, (std::array<uint8_t, 4>{0x03, 0, 0, 0}));
}

TEST(CRtTrcInfoTest, BurstCodesReadBack) {
    auto card = MakeTrc();
    // 0xB3 splits into count 5, the 0x10 bit and frequency 3. Five half-bytes of 9A DE F0 are
    // read, with E as * and F as #, and the final 0 is left over.
    card->SetBurstToneCode(std::array<uint8_t, 4>{0xB3, 0x9A, 0xDE, 0xF0});
    EXPECT_EQ(card->GetBurstDigitCount(), 5);
    EXPECT_EQ(card->GetBurstDigits(), "9AD*#");
    EXPECT_EQ(card->GetBurstToneFrequency(), 0.0F);

    // A count of 7 in the top bits: only the six digits of bytes 1 to 3 exist.
    card->SetBurstToneCode(std::array<uint8_t, 4>{0xF3, 0x12, 0x34, 0x56});
    EXPECT_EQ(card->GetBurstDigitCount(), 6);
    EXPECT_EQ(card->GetBurstDigits(), "123456");

    card->SetBurstToneCode(std::array<uint8_t, 4>{0x13, 0x3E, 0x66, 0x00});
    EXPECT_EQ(card->GetBurstDigitCount(), 0);
    // 0x3E66 is 15974, and 15974 / 8.192 is about 1949.95 because packing dropped the fraction.
    // Hence a tolerance instead of equality.
    EXPECT_NEAR(card->GetBurstToneFrequency(), 1950.0F, 0.2F);

    // Without bit 0x10 the code carries nothing.
    card->SetBurstToneCode(std::array<uint8_t, 4>{0xE3, 0x12, 0x34, 0x56});
    EXPECT_EQ(card->GetBurstToneFrequency(), 0.0F);
    EXPECT_EQ(card->GetBurstDigitCount(), 0);
    EXPECT_EQ(card->GetBurstDigits(), "");
}

TEST(CRtTrcInfoTest, BurstToneNameKeepsFifteenCharacters) {
    auto card = MakeTrc();
    card->SetBurstToneName("A very long tone name");
    std::array<char, 32> name{};
    // With x in every place beforehand, the zero found in the last one shows that the copy also
    // writes to the end of a buffer much longer than the name.
    name.fill('x');
    card->GetBurstToneName(name);
    EXPECT_EQ(std::string(name.data()), "A very long ton");
    EXPECT_EQ(name[31], '\0');
    std::array<char, 5> small{};
    card->GetBurstToneName(small);
    EXPECT_EQ(std::string(small.data()), "A ve");
}

TEST(CRtTrcInfoTest, MorseIdentificationPackets) {
    CPositionRuntimeGuard globals;
    CCapturingTxThread tx;
    auto card = MakeTrc();
    AddFrequency(*card, 1, 0, 0, "wxyz123ab");
    AddFrequency(*card, 1);

    // The result is 1 although nothing goes out, so a caller cannot tell from it whether a packet
    // was sent.
    EXPECT_EQ(card->SendFrequencyName(1), 1);  // Morse identification off
    EXPECT_TRUE(tx.m_packets.empty());

    card->m_nMorseCodeId = 1;
    ThePositionState().SetOwnAddress(0x0105);
    EXPECT_EQ(card->SendFrequencyName(1), 1);
    ThePositionState().SetOwnAddress(0);  // the rest from position 0
    ASSERT_EQ(tx.m_packets.size(), 1U);
    // Location 0x0012 and own address 0x0105 lead the packet, high byte first. The 15 counts the
    // bytes after it and the 8 the characters. The code wxyz123ab is put in upper case and cut to
    // eight characters, which drops the b.
    EXPECT_EQ(tx.m_packets[0],
              (std::vector<uint8_t>{0x00, 0x12, 0x01, 0x05, 10,  0x08, 15,  0x0C, 0xCC, 0,   30,
                                    0x20, 0x86, 8,    'W',  'X', 'Y',  'Z', '1',  '2',  '3', 'A'}));

    // Stop, a frequency without FCC code, and one past the list: empty identification.
    const std::vector<uint8_t> empty = {0x00, 0x12, 0x00, 0x00, 10, 0x00, 0x00};
    // Frequency 0 does have a code, so its empty packet comes from the argument 0, which means
    // stop. The list has two entries, so 5 lies past its end.
    for (const uint8_t frequency : {0, 1, 5}) {
        tx.m_packets.clear();
        card->SetFrequency(frequency);
        EXPECT_EQ(card->SendFrequencyName(frequency == 0 ? 0 : 1), 1);
        ASSERT_EQ(tx.m_packets.size(), 1U) << int(frequency);
        EXPECT_EQ(tx.m_packets[0], empty) << int(frequency);
    }
}

TEST(CRtTrcInfoTest, PackedStateLayoutAndRestore) {
    auto card = MakeTrc();
    card->SetCallLight(1);
    card->SetR2MuteState(1);
    card->SetRepeaterState(0);
    card->SetSelfRepeatState(1);
    card->SetTalkDelay(1);
    card->SetStandby(1);
    card->SetEipTone(1, 0x0203);
    // Type 4 fills the public address fields and type 2 the busy ones, so both sources can be told
    // apart in the packed bytes.
    card->TakeBusyStatus(CardPacketOf(0x21, 1, {4, 0x03, 0x04, 0}));
    card->TakeBusyStatus(CardPacketOf(0x21, 1, {2, 0x05, 0x06, 9}));
    card->SetFrequency(7);
    card->TakePatchGroup(CardPacketOf(0x24, 1, {66, 0x07, 0x08}));
    card->GetAuxIo().SetInputs(0x15);
    card->GetAuxIo().SetRelays(0x22);
    card->GetVoterState().SetInputStatus(0xF0, 0xE0, 0xD0);
    card->SetSoftwareRevision("1.2");
    card->SetAudioSlots(44, 45, 46, 47);
    card->SetCardState(3);

    // The buffer is larger than needed and filled with 0xEE to expose a write past the packed
    // size.
    std::vector<uint8_t> state(40, 0xEE);
    EXPECT_EQ(card->SaveState(state), CRtTrcInfo::kPackedStateSize);
    // Sources are packed low byte first, the reverse of the reports: 0x0304 becomes 0x04, 0x03.
    // Byte 1 is 3, the kind that busy type 2 sets, and byte 7 is the current frequency 7, not the
    // reported 9.
    EXPECT_EQ((std::vector<uint8_t>(state.begin(), state.begin() + 19)),
              (std::vector<uint8_t>{0x01 | 0x02 | 0x08 | 0x10 | 0x20 | 0x40, 3, 1, 0x04, 0x03, 0x06, 0x05, 7,
                                    66, 0x08, 0x07, 0x15, 0x22, 0xF0, 0xE0, 0xD0, 0x00, 0x00, '1'}));
    EXPECT_EQ(state[26], 44);
    EXPECT_EQ(state[31], 3);
    EXPECT_EQ(state[32], 0xEE);  // nothing beyond the 32 bytes

    // Saving the restored card again compares the packed fields in one go, so a field that is
    // saved but not restored shows up as a differing byte.
    auto other = MakeTrc();
    EXPECT_EQ(other->RestoreState(state), 1);
    std::vector<uint8_t> again(32, 0);
    other->SaveState(again);
    EXPECT_EQ(again, std::vector<uint8_t>(state.begin(), state.begin() + 32));
    EXPECT_EQ(other->GetRepeaterState(), 0);
    EXPECT_EQ(other->IsStandby(), 1);
    EXPECT_EQ(other->GetBusySource(), 0x0506);
    EXPECT_EQ(other->GetAudioSlot(0), 44);

    // One byte too few must leave both sides alone: nothing is written to the buffer, and the
    // fresh card keeps its call light off.
    std::vector<uint8_t> shortBuffer(31, 0xEE);
    EXPECT_EQ(card->SaveState(shortBuffer), 0U);
    EXPECT_EQ(shortBuffer, std::vector<uint8_t>(31, 0xEE));
    auto untouched = MakeTrc();
    EXPECT_EQ(untouched->RestoreState(std::span<const uint8_t>(state.data(), 31)), 0);
    EXPECT_EQ(untouched->GetCallLight(), 0);
}

TEST(CRtTrcInfoTest, VolumeSnapshotKeepsTheChannelAddress) {
    auto card = MakeTrc();
    card->SetVolumeStep(55);
    card->SetMuted(1);
    // The upper 16 bits of the argument are dropped, so 0xFFFF0012 packs as address 0x12. The two
    // flags are muted, then selected.
    EXPECT_EQ(card->GetVolumeSnapshot(0xFFFF0012), CVolumeMacroItem::PackChannelEntry(0x12, 55, true, false));
    card->SetMuted(0);
    card->SetSelected(1);
    EXPECT_EQ(card->GetVolumeSnapshot(0x00000012), CVolumeMacroItem::PackChannelEntry(0x12, 55, false, true));
}

TEST(CRtTrcInfoTest, AniMessagesKeepSevenCharacters) {
    auto card = MakeTrc();
    card->SetLastAni("123456789");
    card->SetEmergencyAni("42");
    std::string id;
    EXPECT_NE(card->GetLastAni(id).GetTime(), 0);
    EXPECT_EQ(id, "1234567");
    card->GetEmergencyAni(id);
    EXPECT_EQ(id, "42");
    // A shorter text after a longer one must not leave the tail of the old characters behind.
    card->SetLastAni("9");
    card->GetLastAni(id);
    EXPECT_EQ(id, "9");
}

TEST(CRtTrcInfoTest, RegisteredWithTheCardTable) {
    CTrcInfo definition(true);
    definition.m_strComment = "north";
    std::unique_ptr<CCardDef> card = CreateRtCard(definition);
    auto* trc = dynamic_cast<CRtTrcInfo*>(card.get());
    ASSERT_NE(trc, nullptr);
    // The runtime card answers with the class of its definition, so the dynamic_cast above is what
    // proves that the factory built a CRtTrcInfo.
    EXPECT_EQ(card->GetRuntimeClass(), RUNTIME_CLASS(CTrcInfo));
    EXPECT_EQ(trc->m_strComment, "north");
    EXPECT_EQ(trc->m_freqList.size(), 1U);
    // A TRC takes one audio slot. The result says how many were taken, and the other three stay 0.
    EXPECT_EQ(trc->SetAudioSlots(9, 8, 7, 6), 1);
    EXPECT_EQ(trc->GetAudioSlots(), (std::array<uint8_t, 4>{9, 0, 0, 0}));
}

namespace {

// A table of two TRCs naming each other as backups, and a TRI.
class CTrcPairTest : public ::testing::Test {
protected:
    // The cage keeps its default, so the cards are found by slot number alone. The table is built
    // after all three definitions are in, since the lookups need the finished runtime cards.
    void SetUp() override {
        AddTrc("TRC A", 4, "TRC B");
        AddTrc("TRC B", 5, "TRC A");
        auto tri = std::make_unique<CTriInfo>();
        tri->m_card.m_wSlot = 6;
        m_table.m_qelInfo.SetCard("TRI", std::move(tri));
        m_table.BuildCardTable(&m_table);
        m_a = dynamic_cast<CRtTrcInfo*>(m_table.GetCard(4));
        m_b = dynamic_cast<CRtTrcInfo*>(m_table.GetCard(5));
        // A fatal failure in SetUp keeps Google Test from running the test body, so the tests can
        // use both pointers unchecked.
        ASSERT_NE(m_a, nullptr);
        ASSERT_NE(m_b, nullptr);
    }
    void AddTrc(const std::string& name, uint16_t slot, const std::string& backup) {
        auto trc = std::make_unique<CTrcInfo>();
        trc->m_card.m_wSlot = slot;
        trc->SetBackupName(backup);
        m_table.m_qelInfo.SetCard(name, std::move(trc));
    }

    CCardTable m_table;
    // Both point to cards looked up in m_table. The fixture does not free them, and they must not
    // be used beyond the table's life.
    CRtTrcInfo* m_a = nullptr;
    CRtTrcInfo* m_b = nullptr;
};

}  // namespace

TEST_F(CTrcPairTest, DemoModePutsOneCardOfThePairInStandby) {
    m_table.SetDemoStandby();
    // The cards name each other, yet just one of them may step back: the one in slot 4 stays
    // active and the one in slot 5 goes to standby.
    EXPECT_EQ(m_a->IsStandby(), 0);
    EXPECT_EQ(m_b->IsStandby(), 1);
}

TEST_F(CTrcPairTest, TransmitStateGoesToTheBackup) {
    CTrcTransmitState state;
    state.m_nState = 3;
    state.m_nTransmitting = 1;
    state.m_dwTime = 1234;
    state.m_nWord5 = 5;
    state.m_nWord6 = 6;
    m_a->SetTransmitState(state);
    EXPECT_EQ(m_a->CopyTransmitStateToBackup(&m_table), 6);
    EXPECT_EQ(m_b->GetTransmitStateWord(), 3);
    EXPECT_EQ(m_b->GetTransmitState().m_dwTime, 1234U);

    // Without redundancy, or with a backup that is no TRC, nothing is copied.
    m_a->SetTransmitState({});
    // A holds a default state by now while B still has 3, so a copy made by mistake would show in
    // the last check.
    m_a->SetBackupName("");
    EXPECT_EQ(m_a->CopyTransmitStateToBackup(&m_table), 0);
    m_a->SetBackupName("TRI");
    EXPECT_EQ(m_a->CopyTransmitStateToBackup(&m_table), 0);
    m_a->SetBackupName("missing");
    EXPECT_EQ(m_a->CopyTransmitStateToBackup(&m_table), 0);
    EXPECT_EQ(m_b->GetTransmitStateWord(), 3);
}

TEST_F(CTrcPairTest, ClearingTheTransmitStateAnnouncesItAndClearsTheBackup) {
    CRecordingKeyHost keys;
    CTrcTransmitState state;
    state.m_nState = 7;
    m_a->SetTransmitState(state);
    m_b->SetTransmitState(state);
    m_a->ClearTransmitState(&m_table);
    // The single entry names location 4. The backup in slot 5 is cleared along with it but gets no
    // announcement of its own.
    EXPECT_EQ(keys.Calls(), std::vector<std::string>{"E163@4:0,0"});
    EXPECT_EQ(m_a->GetTransmitStateWord(), 0);
    EXPECT_EQ(m_b->GetTransmitStateWord(), 0);
}
