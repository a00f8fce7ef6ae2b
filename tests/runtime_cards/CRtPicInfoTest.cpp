/*
 * Checks the runtime PIC card: its assignment records, packed state, self-test and fault handling,
 * and how its system master flag follows status reports. The fixture puts one card in cage 2, slot
 * 5, ties it to the shared card table and resets it; the tests then feed it hand-made reports.
 * Calls the card makes are recorded as strings such as R210@37, error 210 raised at location 37,
 * with C for a cleared one. TakeCalls also empties the record, so an expected list covers one
 * step.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

#include "model/cards/CAdcInfo.h"
#include "model/cards/CPicInfo.h"
#include "runtime/core/cards/CRtAdcInfo.h"
#include "runtime/core/cards/CRtPicInfo.h"
#include "tests/runtime_cards/PositionCardTest.h"

namespace {

using Record = std::array<uint8_t, CRtPicInfo::kAssignmentRecordSize>;
using Strings = std::vector<std::string>;

// Cage 2, slot 5: location and notification parameter 37.
constexpr uint16_t kLocation = 37;

class RtPicInfoTest : public PositionCardTest {
protected:
    // Cage and slot must agree with kLocation: 2 * 16 + 5 = 37.
    void SetUp() override {
        m_pic.m_card.m_wCage = 2;
        m_pic.m_card.m_wSlot = 5;
        m_pic.SetCardTable(&TheCardTable());
        m_pic.ResetStatus();
    }
    void Report(uint8_t a, uint8_t b) {
        m_pic.CheckStatusChange(&m_log, kLocation, kCardTypePic, StatusReport(a, b));
    }
    CRtPicInfo m_pic;
};

}  // namespace

TEST_F(RtPicInfoTest, CardTableMakesPicAndAdcRuntimeObjects) {
    CPicInfo* definition = AddCard<CPicInfo>("Position 1", 1, 2);
    definition->m_podInfo.m_nLeasedT1 = 1;
    AddCard<CAdcInfo>("ADC", 0, 3);
    TheCardTable().BuildCardTable(&TheCardTable());
    // The table index is cage * 16 + slot, so cage 1, slot 2 is 0x12 and the ADC in cage 0, slot 3
    // is plain 3.
    auto* pic = dynamic_cast<CRtPicInfo*>(TheCardTable().GetCard(0x12));
    ASSERT_NE(pic, nullptr);
    EXPECT_EQ(pic->m_podInfo.m_nLeasedT1, 1);
    EXPECT_EQ(TheCardTable().PositionsByIndex().at(0x12), pic);
    // The table reset the runtime object: every record carries its number.
    Record record{};
    ASSERT_EQ(pic->GetAssignmentRecord(63, record), 1);
    EXPECT_EQ(record, (Record{0, 0, 63, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_NE(dynamic_cast<CRtAdcInfo*>(TheCardTable().GetCard(3)), nullptr);
}

TEST_F(RtPicInfoTest, AssignmentRecordsKeepTheFileLayout) {
    // Numbers are stored low byte first: 0x1234 becomes 34 12 in bytes 0-1, the record number
    // fills bytes 2-3, 0xA0B1 becomes B1 A0 in bytes 4-5, and the assigned flag takes the four
    // bytes from 6.
    m_pic.SetAssignment(1, 5, 0x1234, 0xA0B1);
    Record record{};
    ASSERT_EQ(m_pic.GetAssignment(5, record), 1);
    EXPECT_EQ(record, (Record{0x34, 0x12, 5, 0, 0xB1, 0xA0, 1, 0, 0, 0, 0, 0}));

    // Unassigned records and numbers beyond 63 give nothing and copy nothing.
    Record untouched;
    // The filler makes an unwanted write visible, since a zeroed record could pass for an empty
    // one.
    untouched.fill(0xEE);
    EXPECT_EQ(m_pic.GetAssignment(6, untouched), 0);
    EXPECT_EQ(m_pic.GetAssignment(64, untouched), 0);
    EXPECT_EQ(m_pic.GetAssignment(-1, untouched), 0);
    EXPECT_EQ(m_pic.GetAssignmentRecord(64, untouched), 0);
    EXPECT_EQ(untouched[0], 0xEE);
    m_pic.SetAssignment(1, 64, 1, 1);  // ignored

    // A record is stored at its own number, whatever slot it came from.
    const Record fromFile = {0x01, 0x02, 40, 0, 0x03, 0x04, 0x02, 0x00, 0x00, 0x01, 0x55, 0x66};
    EXPECT_EQ(m_pic.PutAssignmentRecord(fromFile), 1);
    ASSERT_EQ(m_pic.GetAssignmentRecord(40, record), 1);
    EXPECT_EQ(record, fromFile);
    EXPECT_EQ(m_pic.GetAssignment(40, record), 1);  // assigned flag 0x01000002

    Record beyond = fromFile;
    beyond[2] = 64;
    EXPECT_EQ(m_pic.PutAssignmentRecord(beyond), 0);
    beyond[2] = 0;
    // The low byte alone would read as record 0, which is valid, so the range check has to use
    // both bytes.
    beyond[3] = 1;  // record number 256
    EXPECT_EQ(m_pic.PutAssignmentRecord(beyond), 0);

    // Clearing an assignment keeps its values but not the flag.
    m_pic.SetAssignment(0, 5, 0x1234, 0xA0B1);
    EXPECT_EQ(m_pic.GetAssignment(5, record), 0);

    // Reset does more than drop the flag: it zeroes the values of record 40 and writes its number
    // back.
    m_pic.ResetStatus();
    ASSERT_EQ(m_pic.GetAssignmentRecord(40, record), 1);
    EXPECT_EQ(record, (Record{0, 0, 40, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
}

TEST_F(RtPicInfoTest, FlagsAndPackedState) {
    m_pic.SetInitialized(1);
    m_pic.SetReady(1);
    m_pic.SetSystemMaster(1);
    m_pic.SetAudioSlots(7, 8, 9, 10);
    m_pic.TakeStatus(SelfTestReport(0x1F, 0x3C));
    std::array<uint8_t, 20> buffer{};
    // The packed state takes 15 bytes; with 14 the call returns 0.
    EXPECT_EQ(m_pic.SaveState(std::span<uint8_t>(buffer.data(), 14)), 0u);
    ASSERT_EQ(m_pic.SaveState(buffer), 15u);
    // 0x0D is 1 + 4 + 8, one bit for each of the three flags raised above.
    EXPECT_EQ(buffer[0], 0x0D);
    EXPECT_EQ(buffer[1], '1');
    EXPECT_EQ(buffer[9], 7);   // audio slot 0
    EXPECT_EQ(buffer[10], 8);  // audio slot 1
    EXPECT_EQ(buffer[11], 0);  // only two slots are stored

    CRtPicInfo other;
    other.ResetStatus();
    // A short buffer is refused before the flags are touched, so the card stays not ready.
    EXPECT_EQ(other.RestoreState(std::span<const uint8_t>(buffer.data(), 14)), 0u);
    EXPECT_EQ(other.IsReady(), 0);
    ASSERT_EQ(other.RestoreState(buffer), 15u);
    EXPECT_EQ(other.IsInitialized(), 1);
    EXPECT_EQ(other.IsPositionInitialized(), 0);
    EXPECT_EQ(other.IsReady(), 1);
    EXPECT_EQ(other.IsSystemMaster(), 1);
    EXPECT_EQ(other.GetAudioSlot(1), 8);
    EXPECT_EQ(other.GetSelfTestByte(2), 0x3C);

    m_pic.SetProgramFileInfo(1, 2, 3, 4);
    m_pic.ResetStatus();
    // Starting from nines proves that the zeros come from the card.
    uint32_t info[4] = {9, 9, 9, 9};
    m_pic.GetProgramFileInfo(info[0], info[1], info[2], info[3]);
    EXPECT_EQ(info[0] | info[1] | info[2] | info[3], 0u);
    EXPECT_EQ(m_pic.IsInitialized() | m_pic.IsReady() | m_pic.IsSystemMaster(), 0);
}

TEST_F(RtPicInfoTest, SystemMasterFollowsTheReportAtTheControllingPositionOnly) {
    // Not controlling: only the DAB clock bit is taken.
    Report(0, 0x14);
    EXPECT_EQ(TakeCalls(), Strings{"R210@37"});
    EXPECT_EQ(m_pic.IsSystemMaster(), 0);
    EXPECT_EQ(m_pic.GetSystemMasterBit(), 0);
    // The clock bit drops; the base's supply clears then find no fault
    // (the SMPIC bit was never raised) and refresh the card each time.
    Report(0, 0x10);
    EXPECT_EQ(TakeCalls(),
              (Strings{"L@37", "P32871:37", "C210@37", "L@37", "P32871:37", "L@37", "P32871:37", "L@37"}));
    EXPECT_EQ(m_pic.GetSystemMasterBit(), 0);

    ThePositionState().SetTemporaryScp();
    // The same report now counts as a change, because the master bit was not remembered while the
    // position was not controlling.
    Report(0, 0x10);
    EXPECT_EQ(TakeCalls(), Strings{"R408@37"});
    EXPECT_EQ(m_pic.IsSystemMaster(), 1);
    EXPECT_EQ(m_pic.GetSystemMasterBit(), 1);
    Report(0, 0x10);
    EXPECT_EQ(TakeCalls(), Strings{});

    // Dropping the bit leaves no fault: the card's indicators are refreshed.
    Report(0, 0x00);
    EXPECT_EQ(TakeCalls(), (Strings{"L@37", "P32871:37", "R409@37"}));
    EXPECT_EQ(m_pic.IsSystemMaster(), 0);
    EXPECT_EQ(m_pic.GetSystemMasterBit(), 0);

    // A card already marked system master is not announced again.
    m_pic.SetSystemMaster(1);
    // This sets the flag but not the remembered bit, so the next report updates the bit without
    // raising 408 again.
    Report(0, 0x10);
    EXPECT_EQ(TakeCalls(), Strings{});
    EXPECT_EQ(m_pic.GetSystemMasterBit(), 1);
}

TEST_F(RtPicInfoTest, SelfTestStatusChangeAndConfigBlock) {
    // Bits 0x04, 0x08 and 0x10 of self-test byte 2 mean passed. With none set three errors come,
    // and with 0x1C, all three set, none.
    m_pic.TakeStatus(SelfTestReport(0x1F, 0x00));
    m_pic.CheckSelfTest(&m_log, kLocation, kCardTypePic);
    EXPECT_EQ(TakeCalls(), (Strings{"R112@37", "R113@37", "R114@37"}));
    m_pic.TakeStatus(SelfTestReport(0x1F, 0x1C));
    m_pic.CheckSelfTest(&m_log, kLocation, kCardTypePic);
    EXPECT_EQ(TakeCalls(), Strings{});

    // A fault is any of bits 0x02, 0x04 and 0x08 missing from self-test byte 1: 0x0E has them all,
    // while 0x0C lacks 0x02. Byte 2 is zero throughout and does not count.
    const std::pair<uint8_t, int> faults[] = {{0x0E, 0}, {0x1F, 0}, {0x0C, 1}, {0x0A, 1}, {0x06, 1}, {0, 1}};
    for (auto [selfTest1, fault] : faults) {
        m_pic.TakeStatus(SelfTestReport(selfTest1, 0));
        EXPECT_EQ(m_pic.HasFault(), fault) << int(selfTest1);
    }

    // Status changes worth a check: the base bits, A bit 7, B bits 0-2.
    m_pic.SetFaultBits(2, 0x01);
    struct Case {
        uint8_t a, b;
        int changed;
    };
    const Case changes[] = {{0, 0, 0},    {0x01, 0, 1}, {0x80, 0, 1}, {0x40, 0, 0},
                            {0, 0x01, 0}, {0, 0x02, 1}, {0, 0x04, 1}, {0, 0x08, 0}};
    for (const auto& c : changes) {
        EXPECT_EQ(m_pic.StatusChanged(StatusReport(c.a, c.b)), c.changed) << int(c.a) << "/" << int(c.b);
    }

    m_pic.m_podInfo.m_nLeasedT1 = 0x101;
    std::array<uint8_t, 3> block{};
    EXPECT_EQ(m_pic.BuildConfigBlock(std::span<uint8_t>(block.data(), 2)), 0u);
    ASSERT_EQ(m_pic.BuildConfigBlock(block), 3u);
    EXPECT_EQ(block, (std::array<uint8_t, 3>{0, 0, 1}));
    const std::vector<uint8_t> reported = {0, 0, 1, 0x77};
    // Only the three bytes of the block are compared, so the extra 0x77 does no harm, but a
    // shorter report never matches.
    EXPECT_EQ(m_pic.ConfigMatches(reported), 1);
    EXPECT_EQ(m_pic.ConfigMatches(std::vector<uint8_t>{0, 0, 0}), 0);
    EXPECT_EQ(m_pic.ConfigMatches(std::vector<uint8_t>{0, 0}), 0);
}
