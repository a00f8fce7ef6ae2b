/*
 * Checks the position's own interface card, which acts as a CIC or, after SetCam, as a CAM: the
 * log records it makes from self-test and status reports, the DAM flags it keeps, and the audio
 * block it builds from the position's settings. The tests mostly work on an object of the fixture,
 * but the DAM flags and the card table it uses are program-wide. TakeCalls hands over the recorded
 * calls and empties the list, so each expectation covers only the reports since the last one.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

#include "model/cards/CPicInfo.h"
#include "runtime/core/app/CPositionRuntime.h"
#include "runtime/core/cards/CRtLocalCicInfo.h"
#include "tests/runtime_cards/PositionCardTest.h"

namespace {

using Strings = std::vector<std::string>;
using CicBlock = std::array<uint8_t, CRtLocalCicInfo::kConfigBlockSize>;

class RtLocalCicInfoTest : public PositionCardTest {
protected:
    void SetUp() override {
        m_cic.SetCardTable(&TheCardTable());
        m_cic.ResetStatus();
    }

    // The own position's PIC definition in the program's card table.
    CPicInfo* AddOwnPosition() {
        // Rack 1, slot 2 is address 0x12, which must also be set as the own address for the card
        // to find these settings. Tests must change the object returned, since the build replaces
        // this one.
        CPicInfo* pic = AddCard<CPicInfo>("Position 1", 1, 2);
        TheCardTable().BuildCardTable(&TheCardTable());
        ThePositionState().SetOwnAddress(0x12);
        (void)pic;  // replaced by its runtime object
        return dynamic_cast<CPicInfo*>(TheCardTable().GetCard(0x12));
    }
    // The location 0 given here does not reach the log: the records carry 65534, the card's own
    // location.
    void Report(uint8_t a, uint8_t b) {
        m_cic.CheckStatusChange(&m_log, 0, kCardTypeCic, StatusReport(a, b));
    }
    // The report has to be stored first, because the check reads it from the card.
    void SelfTest(uint8_t selfTest1, uint8_t selfTest2) {
        m_cic.TakeStatus(SelfTestReport(selfTest1, selfTest2));
        m_cic.CheckSelfTest(&m_log, CRtLocalCicInfo::kLocation, kCardTypeCic);
    }

    CRtLocalCicInfo m_cic;
};

}  // namespace

TEST_F(RtLocalCicInfoTest, OneProgramWideObjectOfTypeFour) {
    EXPECT_EQ(&ThePositionRuntime().LocalCicInfo(), &ThePositionRuntime().LocalCicInfo());
    EXPECT_EQ(ThePositionRuntime().LocalCicInfo().GetCardType(), kCardTypeCic);
    EXPECT_EQ(ThePositionRuntime().LocalCicInfo().GetRuntimeClass(), RUNTIME_CLASS(CCardDef));
    // The local I/O is bound to the object and reset with it.
    CLocalIoState& io = m_cic.LocalIo();
    EXPECT_EQ(io.GetOwner(), &m_cic);
    io.SetInputs(0x0123);
    io.SetRelayBits(0x4000);
    m_cic.ResetStatus();
    // A reset puts the twelve input bits at 1 and the relay bits at 0.
    EXPECT_EQ(io.GetInputs(), 0x0FFF);
    EXPECT_EQ(io.GetRelays(), 0);
}

TEST_F(RtLocalCicInfoTest, SelfTestOfCicAndCam) {
    SelfTest(0x1F, 0x0C);
    EXPECT_EQ(TakeCalls(), (Strings{"R119@65534", "R120@65534"}));
    // A cleared bit is a failed test. 0x1E lacks bit 0, which gives R101, and 0x30 lacks bits 2
    // and 3, which give R112 and R113.
    SelfTest(0x1E, 0x30);
    EXPECT_EQ(TakeCalls(), (Strings{"R101@65534", "R112@65534", "R113@65534"}));

    m_cic.SetCam(1);
    // A CAM goes by bits 2 to 5 of the second byte only; the first byte may be 0 without a record.
    SelfTest(0x00, 0x3C);
    EXPECT_EQ(TakeCalls(), Strings{});
    SelfTest(0x00, 0x00);
    EXPECT_EQ(TakeCalls(), (Strings{"R173@65534", "R174@65534", "R175@65534", "R176@65534"}));
    // HasFault goes the other way and finds no fault with 0x1F, although the second byte is 0.
    m_cic.TakeStatus(SelfTestReport(0x1F, 0x00));
    EXPECT_EQ(m_cic.HasFault(), 0);
}

TEST_F(RtLocalCicInfoTest, StatusChangesOfDamsAndCamSupplies) {
    CPositionState& position = ThePositionState();
    // DAM 1 absent; the DAM flags follow the absence bit one report later.
    Report(0x04, 0);
    EXPECT_EQ(TakeCalls(), Strings{"R120@65534"});
    // The first report raises the record but leaves the flag alone; the second one, with the bit
    // still set, sets the flags of all three DAMs.
    EXPECT_EQ(position.IsDamNotResponding(0), 0);
    Report(0x0C, 0);  // DAM 2 is not fitted: its bit is not looked at
    EXPECT_EQ(TakeCalls(), Strings{});
    for (int dam = 0; dam < 3; ++dam) {
        EXPECT_EQ(position.IsDamNotResponding(dam), 1) << dam;
    }
    // Once the bit clears, the record is cancelled with C120.
    Report(0x00, 0);
    EXPECT_EQ(TakeCalls(), (Strings{"L@65534", "P32871:0", "C120@65534"}));

    // Only now do bits 3 and 4, for DAM 2 and DAM 3, count: 0x18 raises a record for each.
    position.SetDamPresent(1, 1);
    position.SetDamPresent(2, 1);
    Report(0x18, 0);
    EXPECT_EQ(TakeCalls(), (Strings{"R121@65534", "R122@65534"}));
    Report(0x00, 0);
    // Throws away what the clearing recorded, so that the next expectation starts empty.
    TakeCalls();

    // The supply bits count for a CAM only: a CIC raises nothing.
    Report(0, 0x3C);
    EXPECT_EQ(TakeCalls(), Strings{"L@65534"});
    m_cic.SetCam(1);
    // The same bits raise four records now, so the report taken as a CIC did not mark them as
    // already raised.
    Report(0, 0x3C);
    EXPECT_EQ(TakeCalls(), (Strings{"R238@65534", "R239@65534", "R240@65534", "R241@65534"}));

    // StatusChanged looks at bits 0-1 of byte B.
    m_cic.ResetStatus();
    EXPECT_EQ(m_cic.StatusChanged(StatusReport(0, 0x02)), 1);
    EXPECT_EQ(m_cic.StatusChanged(StatusReport(0, 0x04)), 0);
}

TEST_F(RtLocalCicInfoTest, DamPresenceFromTheOwnSpeakers) {
    CPicInfo* pic = AddOwnPosition();
    CPositionState& position = ThePositionState();
    for (int speaker = 0; speaker < 15; ++speaker) {
        // With no speaker in use, DAM 2 and DAM 3 are not expected and can't be missed.
        pic->m_podInfo.GetSpkrOption(speaker)->m_nControl = CSpkrOptionData::kControlNone;
    }
    m_cic.TakeStatus(SelfTestReport(0x1F, 0x7C));
    m_cic.CheckDamPresence(&m_log, CRtLocalCicInfo::kLocation);
    EXPECT_EQ(TakeCalls(), Strings{});
    EXPECT_EQ(position.IsDamPresent(2), 0);

    // Speaker 11 needs DAM 3, whose bit 7 is clear in 0x7C, so it is both present and not
    // responding.
    pic->m_podInfo.GetSpkrOption(11)->m_nControl = CSpkrOptionData::kControlScreen;
    m_cic.CheckDamPresence(&m_log, CRtLocalCicInfo::kLocation);
    EXPECT_EQ(TakeCalls(), Strings{"R122@65534"});
    EXPECT_EQ(position.IsDamPresent(1), 0);
    EXPECT_EQ(position.IsDamPresent(2), 1);
    EXPECT_EQ(position.IsDamNotResponding(2), 1);
    EXPECT_EQ(position.IsDamNotResponding(1), 0);

    // A fitted DAM 2 answers in bit 6.
    pic->m_podInfo.GetSpkrOption(6)->m_nControl = 3;
    // 0xFC has bits 6 and 7 set, so DAM 2 and DAM 3 both answer.
    m_cic.TakeStatus(SelfTestReport(0x1F, 0xFC));
    m_cic.CheckDamPresence(&m_log, CRtLocalCicInfo::kLocation);
    EXPECT_EQ(TakeCalls(), Strings{});
    EXPECT_EQ(position.IsDamPresent(1), 1);

    const std::pair<int, int> bits[] = {{1, 1}, {2, 1}, {3, 1}, {0x04, 1}, {0x100, 0}};
    for (auto [n, set] : bits) {
        EXPECT_EQ(m_cic.IsDamBitSet(n), set) << n;
    }
    // 0x20 is bit 5, which belongs to DAM 1; bit 6 for DAM 2 is clear.
    m_cic.TakeStatus(SelfTestReport(0x1F, 0x20));
    EXPECT_EQ(m_cic.IsDamBitSet(1), 1);
    EXPECT_EQ(m_cic.IsDamBitSet(2), 0);

    // A CAM has every DAM and is never checked.
    m_cic.SetCam(1);
    EXPECT_EQ(m_cic.IsDamBitSet(3), 1);
    m_cic.TakeStatus(SelfTestReport(0x1F, 0x00));
    m_cic.CheckDamPresence(&m_log, CRtLocalCicInfo::kLocation);
    EXPECT_EQ(TakeCalls(), Strings{});
}

TEST_F(RtLocalCicInfoTest, PositionAudioBlock) {
    CicBlock block{};
    // The settings come from the own position's card, and without one there is no block to build
    // or compare.
    EXPECT_EQ(m_cic.BuildConfigBlock(block), 0u);  // no own position yet
    EXPECT_EQ(m_cic.ConfigMatches(block), 0);

    CPicInfo* pic = AddOwnPosition();
    CPodInfo& pod = pic->m_podInfo;
    pod.m_fDynamicMicSensitivity = -50.0f;
    pod.m_fExtEncoderSensitivity = -20.0f;
    pod.m_fTalkInSensitivity = -10.0f;
    pod.m_fTalkOutLevel = -10.0f;
    pod.m_fPhonePatchVoxLevel = -15.0f;
    // Chosen to cancel the 12.757 dB that is added to the record levels, so that the code for 0 dB
    // is covered too.
    pod.m_fSelectTxRecordLevel = -12.757f;
    pod.m_fUnselectRecordLevel = 0.0f;
    pod.m_nTransmitMonitor = 1;
    // Only the low byte fits the block, whose last byte is therefore 0x02.
    pod.m_nLeftFootswitch = 0x102;
    for (int speaker = 0; speaker < 15; ++speaker) {
        pod.GetSpkrOption(speaker)->m_nXmitMute = 1;
    }
    // One speaker with another value and one missing altogether must both come out as 0.
    pod.GetSpkrOption(1)->m_nXmitMute = 2;
    pod.m_speakers.erase(9);

    EXPECT_EQ(m_cic.BuildConfigBlock(std::span<uint8_t>(block.data(), 22)), 0u);
    ASSERT_EQ(m_cic.BuildConfigBlock(block), 23u);
    // A level is coded as a sign bit for negative values and the steps 12, 6, 3, 1.5, 0.8, 0.4 and
    // 0.2 dB from bit 6 down. The largest step that fits is taken first and the rest is dropped:
    // 13.3875 takes 12, 0.8 and 0.4, which with the sign gives 0xC6.
    const CicBlock expected = {
        0,
        0xC6,                             // default -20 dBm headset: -13.3875 dB
        0x9F,                             // -5.9836 dB: sign, 3, 1.5, 0.8, 0.4, 0.2
        0x89,                             // -1.706 dB: sign, 1.5, 0.2
        0xB6,                             // -10.206 dB: sign, 6, 3, 0.8, 0.4
        0x25,                             // 7.1319 dB: 6, 0.8, 0.2
        136,                              // VOX code of -15 dB
        0x00,                             // -12.757 + 12.757
        0x43,                             // 12.757 dB: 12, 0.4, 0.2
        1,    1, 0,                       // speakers 0 and 1 ("Xmit Mute" 2 is not 1)
        1,    1, 1, 1, 1, 0, 1, 1, 1, 1,  // speakers 4 to 13, speaker 9 missing
        0x02,
    };
    EXPECT_EQ(block, expected);
    EXPECT_EQ(m_cic.ConfigMatches(block), 1);
    std::vector<uint8_t> reported(block.begin(), block.end());
    // A report may be longer than the block; the extra byte is not compared. One that differs in
    // the last byte or is too short does not match.
    reported.push_back(0x99);
    EXPECT_EQ(m_cic.ConfigMatches(reported), 1);
    reported[22] = 0;
    EXPECT_EQ(m_cic.ConfigMatches(reported), 0);
    EXPECT_EQ(m_cic.ConfigMatches(std::span<const uint8_t>(block.data(), 22)), 0);
}
