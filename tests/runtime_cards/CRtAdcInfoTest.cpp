/*
 * Checks that the distribution card turns the names of its two logging outputs into channel
 * indexes, survives packing and unpacking of its state, and reports changes to the log. Each test
 * builds the card table with the names it needs and works on the runtime card from it. Recorded
 * log calls are taken after each step, so an expectation covers that step alone.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

#include "model/cards/CAdcInfo.h"
#include "model/cards/CTrcInfo.h"
#include "runtime/core/cards/CRtAdcInfo.h"
#include "tests/runtime_cards/PositionCardTest.h"

namespace {

using Strings = std::vector<std::string>;

class RtAdcInfoTest : public PositionCardTest {
protected:
    // All definitions have to be in place before the build, which looks up the names. The runtime
    // card is fetched from the table afterwards; the definition pointer is not used again.
    CRtAdcInfo* BuildWith(const std::string& select, const std::string& unselect) {
        AddCard<CTrcInfo>("Fire 1", 1, 4);
        AddCard<CTrcInfo>("Fire 2", 2, 6);
        CAdcInfo* adc = AddCard<CAdcInfo>("Distribution", 0, 3);
        adc->m_strSelectLoggingOutput = select;
        adc->m_strUnselectLoggingOutput = unselect;
        TheCardTable().BuildCardTable(&TheCardTable());
        return dynamic_cast<CRtAdcInfo*>(TheCardTable().GetCard(3));
    }
};

}  // namespace

TEST_F(RtAdcInfoTest, ResetResolvesTheDistributedChannels) {
    CRtAdcInfo* adc = BuildWith("Fire 2", "Fire 1");
    ASSERT_NE(adc, nullptr);
    EXPECT_EQ(adc->HasBothChannels(), 1);
    // "Fire 2" sits in rack 2, slot 6, which gives 0x26; "Fire 1" in rack 1, slot 4 gives 0x14.
    EXPECT_EQ(adc->GetSelectChannelIndex(), 0x26);
    EXPECT_EQ(adc->GetUnselectChannelIndex(), 0x14);
    EXPECT_TRUE(adc->IsSelectChannelPresent());
    EXPECT_EQ(adc->IsAvailable(), 0);
    adc->SetAvailable(1);
    EXPECT_EQ(adc->IsAvailable(), 1);

    // A name that is taken away leaves its index as it was.
    adc->m_strUnselectLoggingOutput.clear();
    adc->ResetStatus();
    EXPECT_EQ(adc->HasBothChannels(), 0);
    EXPECT_FALSE(adc->IsUnselectChannelPresent());
    EXPECT_EQ(adc->GetUnselectChannelIndex(), 0x14);
    EXPECT_EQ(adc->IsAvailable(), 0);
}

TEST_F(RtAdcInfoTest, PackedStateAndStatus) {
    CRtAdcInfo* adc = BuildWith("Fire 2", "");
    ASSERT_NE(adc, nullptr);
    adc->SetAvailable(1);
    EXPECT_EQ(adc->SetAudioSlots(3, 4, 5, 6), 2);
    std::array<uint8_t, 19> buffer{};
    // The state needs 19 bytes, and a buffer one short is refused with 0.
    EXPECT_EQ(adc->SaveState(std::span<uint8_t>(buffer.data(), 18)), 0u);
    ASSERT_EQ(adc->SaveState(buffer), 19u);
    EXPECT_EQ(buffer[0], 0x01 | 0x02 | 0x08);
    EXPECT_EQ(buffer[1], 0x26);
    EXPECT_EQ(buffer[2], 0x00);
    EXPECT_EQ(buffer[13], 3);  // audio slot 0 in the packed card status

    // This card belongs to no table and has no names, so all it knows afterwards comes from the
    // bytes.
    CRtAdcInfo other;
    EXPECT_EQ(other.RestoreState(std::span<const uint8_t>(buffer.data(), 18)), 0u);
    ASSERT_EQ(other.RestoreState(buffer), 19u);
    EXPECT_EQ(other.IsAvailable(), 1);
    EXPECT_EQ(other.GetSelectChannelIndex(), 0x26);
    EXPECT_TRUE(other.IsSelectChannelPresent());
    EXPECT_FALSE(other.IsUnselectChannelPresent());
    EXPECT_EQ(other.GetAudioSlot(0), 3);

    // The DAB clock bit, then the base bits (here A bit 4, the GSC retry count).
    adc->CheckStatusChange(&m_log, 3, kCardTypeAdc, StatusReport(0x10, 0x04));
    EXPECT_EQ(TakeCalls(), (Strings{"R210@3", "R209@3"}));
    // CheckSelfTest works on the report stored by TakeStatus, so the order matters.
    adc->TakeStatus(SelfTestReport(0x1F, 0x0C));
    adc->CheckSelfTest(&m_log, 3, kCardTypeAdc);
    EXPECT_EQ(TakeCalls(), Strings{"R114@3"});
    // This card has no configuration block, so nothing is built and no report can match.
    EXPECT_EQ(adc->BuildConfigBlock(buffer), 0u);
    EXPECT_EQ(adc->ConfigMatches(buffer), 0);
}
