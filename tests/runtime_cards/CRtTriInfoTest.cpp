/*
 * Drives runtime TRI cards with report packets and checks the state, recorded errors and byte
 * layouts that follow. A TRI has three receivers, so patch groups, call lights, volume and mute
 * are kept per receiver, while the public address flag, standby and voter state belong to the
 * card. Receivers are counted from 0 in patch reports, volume, mute and selection, but from 1 for
 * call lights and in snapshot addresses, which matters when calls are combined. CheckStatusChange
 * stores the faults that StatusChanged later compares against, so their order decides the answers.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "runtime/core/cards/CCardTable.h"
#include "runtime/core/cards/CRtTriInfo.h"
#include "runtime/core/cards/RtCardFactory.h"
#include "tests/runtime_cards/RadioCardTestUtil.h"
#include "tests/support/CRecordingServices.h"

namespace {

// In decimal 20, the number after @ and : in the recorded calls.
constexpr uint16_t kTriLocation = 0x14;  // cage 1, slot 4

std::unique_ptr<CRtTriInfo> MakeTri() {
    return MakeResetCard<CRtTriInfo>(1, 4);
}

}  // namespace

TEST(CRtTriInfoTest, SelfTestRaisesTheReceiverLoopErrors) {
    struct Case {
        uint8_t selfTest2;
        std::vector<std::string> errors;
    };
    // Bits 2 to 5 mean passed, and a missing one raises one of the codes 115 to 118: without 0x08,
    // as in 0x34, it is 116, and without 0x20, as in 0x1C, it is 118. Unlike on a TRC, none of
    // them depends on DC keying.
    const Case cases[] = {
        {0x3C, {}},
        {0x00, {"R115@20", "R116@20", "R117@20", "R118@20"}},
        {0x34, {"R116@20"}},
        {0x1C, {"R118@20"}},
    };
    for (const auto& c : cases) {
        CRecordingServices services;
        auto card = MakeTri();
        card->TakeStatus(CardPacketOf(0x20, 0, {'1', '0', '0', 0, 0x1F, c.selfTest2}));
        card->CheckSelfTest(&services, kTriLocation, kCardTypeTri);
        // The whole list of calls is compared, so an extra error or a post would fail the case
        // too.
        EXPECT_EQ(services.Calls(), c.errors) << int(c.selfTest2);
        // The loop-test bits come from the loop test report, not from here.
        EXPECT_EQ(card->GetLoopTestBits(), CRtTriInfo::kLoopAllPassed);
    }
}

TEST(CRtTriInfoTest, VoterInterfaceStepAndStatusChanged) {
    CRecordingServices services;
    auto card = MakeTri();
    EXPECT_EQ(card->StatusChanged(CardPacketOf(0x20, 0, {0x00, 0x02})), 1);
    EXPECT_EQ(card->StatusChanged(CardPacketOf(0x20, 0, {0x00, 0x01})), 0);  // no DC keying on a TRI
    card->CheckStatusChange(&services, kTriLocation, kCardTypeTri, CardPacketOf(0x20, 0, {0x00, 0x02}));
    EXPECT_EQ(card->GetVoterState().GetInputState(5), 3);
    // The same status is no longer a change once CheckStatusChange has stored its fault bit. A
    // falling bit is not one either, yet CheckStatusChange still acts on it below, clearing 214
    // and posting 32834.
    EXPECT_EQ(card->StatusChanged(CardPacketOf(0x20, 0, {0x00, 0x02})), 0);
    EXPECT_EQ(card->StatusChanged(CardPacketOf(0x20, 0, {0x00, 0x00})), 0);
    services.Clear();
    card->CheckStatusChange(&services, kTriLocation, kCardTypeTri, CardPacketOf(0x20, 0, {0x00, 0x00}));
    EXPECT_EQ(card->GetVoterState().GetInputState(5), 0);
    const auto calls = services.Calls();
    EXPECT_NE(std::find(calls.begin(), calls.end(), "P32834:20"), calls.end());
    EXPECT_NE(std::find(calls.begin(), calls.end(), "C214@20"), calls.end());
}

TEST(CRtTriInfoTest, BusyReportsOfAnyTypeSetAndClearTheFlag) {
    auto card = MakeTri();
    for (const uint8_t type : {0, 3, 4, 9}) {
        // The type doubles as the low source byte, so each pass expects a different source, such
        // as 0x0109 for type 9. Three bytes are enough here, as no frequency is read.
        card->TakeBusyStatus(CardPacketOf(0x21, 1, {type, 0x01, static_cast<uint8_t>(type)}));
        EXPECT_EQ(card->IsPaBusy(), 1) << int(type);
        EXPECT_EQ(card->GetPaBusySource(), 0x0100 | type);
        card->TakeBusyStatus(CardPacketOf(0x21, 0, {type, 0, 0}));
        EXPECT_EQ(card->IsPaBusy(), 0) << int(type);
    }
    // Subtype 2 starts from a cleared flag and must leave it so, which shows that not every
    // nonzero subtype sets it.
    card->TakeBusyStatus(CardPacketOf(0x21, 2, {0, 0x01, 0x02}));
    EXPECT_EQ(card->IsPaBusy(), 0);
}

TEST(CRtTriInfoTest, PatchGroupReportsByReceiver) {
    auto card = MakeTri();
    // The fourth byte picks the receiver, counted from 0. Two reports for receiver 1 move group 7
    // to previous, and receivers 0 and 2 stay untouched.
    card->TakePatchGroup(CardPacketOf(0x24, 1, {7, 0x01, 0x05, 1}));
    card->TakePatchGroup(CardPacketOf(0x24, 1, {8, 0x01, 0x06, 1}));
    EXPECT_EQ(card->GetPatchGroup(1), 8);
    EXPECT_EQ(card->GetPreviousPatchGroup(1), 7);
    EXPECT_EQ(card->GetPatchSource(1), 0x0106);
    EXPECT_EQ(card->GetPatchGroup(0), 0);
    EXPECT_EQ(card->GetPatchGroup(2), 0);

    card->TakePatchGroup(CardPacketOf(0x24, 1, {9, 0x01, 0x07, 3}));  // no receiver 3: ignored
    card->TakePatchGroup(CardPacketOf(0x24, 1, {9, 0x01, 0x07}));     // truncated: ignored
    EXPECT_EQ(card->GetPatchGroup(1), 8);
    EXPECT_EQ(card->GetPreviousPatchGroup(1), 7);

    card->TakePatchGroup(CardPacketOf(0x24, 0, {9, 0x01, 0x07, 1}));
    EXPECT_EQ(card->GetPatchGroup(1), 0);
    EXPECT_EQ(card->GetPatchSource(1), 0);
    EXPECT_EQ(card->GetPreviousPatchGroup(1), 8);
}

TEST(CRtTriInfoTest, PackedStateLayoutAndRestore) {
    auto card = MakeTri();
    for (int receiver = 1; receiver <= 3; ++receiver) {
        // Call lights count receivers from 1 and patch reports from 0, hence receiver - 1 in the
        // packet below. Groups become 11, 12 and 13 and sources 0x0201 to 0x0203.
        card->SetCallLight(1, receiver);
        card->TakePatchGroup(
            CardPacketOf(0x24, 1,
                         {static_cast<uint8_t>(10 + receiver), 0x02, static_cast<uint8_t>(receiver),
                          static_cast<uint8_t>(receiver - 1)}));
    }
    card->TakeBusyStatus(CardPacketOf(0x21, 1, {0, 0x03, 0x04}));
    card->SetStandby(1);
    card->GetAuxIo().SetInputs(0x2A);
    card->GetAuxIo().SetRelays(0x11);
    card->GetVoterState().SetInputStatus(0x01, 0x02, 0x03);
    card->SetSoftwareRevision("4.5");
    card->SetCardState(1);

    std::vector<uint8_t> state(33, 0xEE);
    EXPECT_EQ(card->SaveState(state), CRtTriInfo::kPackedStateSize);
    // After the flag byte come the three groups, then their sources with the low byte first, so
    // 0x0201 is packed as 0x01, 0x02. Inputs, relays, the public address source and the voter
    // bytes follow.
    EXPECT_EQ((std::vector<uint8_t>(state.begin(), state.begin() + 20)),
              (std::vector<uint8_t>{0x29, 11,   12,   13,   0x01, 0x02, 0x02, 0x02, 0x03, 0x02,
                                    0x2A, 0x11, 0x04, 0x03, 0x01, 0x02, 0x03, 0x00, 0x00, '4'}));
    EXPECT_EQ(state[32], 1);  // card state

    auto other = MakeTri();
    // The target card is given a group and a light of its own so that the restore has something to
    // replace: group 5 must turn up as the previous group, and receiver 2's light must go out.
    other->TakePatchGroup(CardPacketOf(0x24, 1, {5, 0, 0, 0}));
    other->SetCallLight(1, 2);
    EXPECT_EQ(other->RestoreState(state), 1);
    EXPECT_EQ(other->GetCallLight(1), 1);
    EXPECT_EQ(other->GetCallLight(2), 0);
    EXPECT_EQ(other->GetCallLight(3), 1);
    EXPECT_EQ(other->GetPatchGroup(0), 11);
    EXPECT_EQ(other->GetPreviousPatchGroup(0), 5);
    EXPECT_EQ(other->GetPatchSource(2), 0x0203);
    EXPECT_EQ(other->IsPaBusy(), 1);
    EXPECT_EQ(other->GetPaBusySource(), 0x0304);
    EXPECT_EQ(other->IsStandby(), 1);
    EXPECT_EQ(other->GetAuxIo().GetRelays(), 0x11);
    std::vector<uint8_t> again(33, 0);
    other->SaveState(again);
    EXPECT_EQ(again, state);

    // Receiver 2's call light alone is not packed.
    auto second = MakeTri();
    second->SetCallLight(1, 2);
    second->SaveState(again);
    EXPECT_EQ(again[0] & 0x01, 0);

    // The layout needs 33 bytes, and 32 are refused both ways without touching the buffer or the
    // card.
    std::vector<uint8_t> shortBuffer(32, 0xEE);
    EXPECT_EQ(card->SaveState(shortBuffer), 0U);
    EXPECT_EQ(shortBuffer, std::vector<uint8_t>(32, 0xEE));
    EXPECT_EQ(second->RestoreState(std::span<const uint8_t>(state.data(), 32)), 0);
    EXPECT_EQ(second->GetCallLight(1), 0);
}

TEST(CRtTriInfoTest, ConfigBlock) {
    auto card = MakeTri();
    auto b = Block(*card);
    EXPECT_EQ((std::vector<uint8_t>(b.begin(), b.end())),
              (std::vector<uint8_t>{0,  0, 0, 0, 13,   13, 13,   13, 13,   13,   13,  13,
                                    13, 3, 3, 3, 0x1C, 0,  0x08, 0,  0x01, 0x01, 0x01}));

    CTriRcvrData& second = card->m_receivers[1];
    // 1.5 dB below the -10 dBm that needs no attenuation, packed as 0x08 in byte 2, the second of
    // the three level bytes.
    second.m_fReceiveLevel = -11.5F;  // 1.5 dB
    second.m_fPatchVoxLevel = -15.0F;
    second.m_nCallLightDelay = 20;
    second.m_n600OhmTermination = 1;
    second.m_nMuteActiveHigh = 1;
    second.m_nExternalMuteControl = 1;
    second.m_nRx2175Notch = 0;
    second.m_nRx1950Notch = 1;
    card->m_receivers[2].m_nExternalMuteControl = 1;
    card->m_receivers[0].m_nMuteActiveHigh = 1;
    card->m_nLoggingOutput = 1;
    b = Block(*card);
    EXPECT_EQ(b[2], 0x08);
    // -15 dB lies 20 dB above the -35 dB that packs as 13, which is ten times the amplitude: 13.6
    // loses its fraction, 136 does not.
    EXPECT_EQ(b[8], 136);
    EXPECT_EQ(b[14], 20);
    EXPECT_EQ(b[16], 0x82);  // P.A.: -10 + 9.5
    EXPECT_EQ(b[18], 0x40);
    EXPECT_EQ(b[19], 0x01 | 0x04 | 0x08 | 0x20);
    // The second receiver's notch byte: 1950 Hz is 0x02, and the default 0x01 for 2175 Hz is gone.
    EXPECT_EQ(b[21], 0x02);

    std::vector<uint8_t> reported(b.begin(), b.end());
    EXPECT_EQ(card->ConfigMatches(reported), 1);
    // An audio distribution channel logs whatever its output, and the
    // block the card holds no longer matches.
    card->SetAudioDistributionChannel(1);
    // ConfigMatches goes by the current settings, so a report that matched a moment ago fails once
    // the channel setting changes byte 16.
    EXPECT_EQ(card->ConfigMatches(reported), 0);
    b = Block(*card);
    EXPECT_EQ(b[16], 0x1C);
    reported.assign(b.begin(), b.end());
    EXPECT_EQ(card->ConfigMatches(reported), 1);
    // Byte 22 is the last of the 23, so the comparison runs to the very end.
    reported[22] ^= 0x01;
    EXPECT_EQ(card->ConfigMatches(reported), 0);
}

TEST(CRtTriInfoTest, ReceiverStateAndSnapshots) {
    auto card = MakeTri();
    // A TRI takes three audio slots, one per receiver, and the fourth value is dropped.
    EXPECT_EQ(card->SetAudioSlots(1, 2, 3, 4), 3);
    EXPECT_EQ(card->GetAudioSlots(), (std::array<uint8_t, 4>{1, 2, 3, 0}));

    card->SetVolumeStep(2, 70);
    card->SetMuted(2, 1);
    card->SetSelected(0, 1);
    card->SetVolumeStep(0, 30);
    card->SetMuted(3, 1);  // no receiver 3 counted from 0
    EXPECT_EQ(card->IsMuted(3), 0);
    EXPECT_EQ(card->IsMuted(-1), 0);
    EXPECT_EQ(card->IsMuted(2), 1);
    // The high byte of the address picks the receiver counted from 1, so 0x0314 reads the volume
    // set with index 2 and 0x0114 the one set with index 0. The address itself is packed as given,
    // even when the receiver is replaced by the first.
    EXPECT_EQ(card->GetVolumeSnapshot(0x0314), CVolumeMacroItem::PackChannelEntry(0x0314, 70, true, false));
    EXPECT_EQ(card->GetVolumeSnapshot(0x0114), CVolumeMacroItem::PackChannelEntry(0x0114, 30, false, true));
    // Sub-index 0 or beyond 3 reads receiver 1.
    EXPECT_EQ(card->GetVolumeSnapshot(0x0014), CVolumeMacroItem::PackChannelEntry(0x0014, 30, false, true));
    EXPECT_EQ(card->GetVolumeSnapshot(0x0714), CVolumeMacroItem::PackChannelEntry(0x0714, 30, false, true));

    // Call lights run from 1 to 3, so 0 and 4 are ignored when set and read back as 0.
    card->SetCallLight(1, 0);
    card->SetCallLight(1, 4);
    EXPECT_EQ(card->GetCallLight(0), 0);
    EXPECT_EQ(card->GetCallLight(4), 0);
}

TEST(CRtTriInfoTest, RegisteredWithTheCardTableAndMarkedInDemoMode) {
    CCardTable table;
    for (const auto& [name, slot, backup] :
         {std::tuple{"TRI A", 4, "TRI B"}, std::tuple{"TRI B", 5, "TRI A"}}) {
        auto tri = std::make_unique<CTriInfo>();
        tri->m_card.m_wSlot = static_cast<uint16_t>(slot);
        tri->SetBackupName(backup);
        table.m_qelInfo.SetCard(name, std::move(tri));
    }
    // Both definitions must be in the table before it is built, and the cards are looked up
    // afterwards. They come out with the loop bits at all passed, without a reset by the test.
    table.BuildCardTable(&table);
    auto* a = dynamic_cast<CRtTriInfo*>(table.GetCard(4));
    auto* b = dynamic_cast<CRtTriInfo*>(table.GetCard(5));
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(a->GetRuntimeClass(), RUNTIME_CLASS(CTriInfo));
    EXPECT_EQ(a->GetLoopTestBits(), CRtTriInfo::kLoopAllPassed);
    table.SetDemoStandby();
    // Of two cards backing each other up, the one in slot 5 goes to standby and the one in slot 4
    // stays active.
    EXPECT_EQ(a->IsStandby(), 0);
    EXPECT_EQ(b->IsStandby(), 1);
}
