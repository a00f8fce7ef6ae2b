/*
 * Checks the keys that send groups of channels to the ADC while they are held. A Select key sends
 * the selected channels at level 15 together with the position's own slot, and an Unselect key
 * sends the others at their own level, or 0 when muted. The tests read the packets byte by byte,
 * then follow what ends a distribution: the release, a refusal reported by notification 68, or an
 * ADC that is no longer available. Ready has to run before any key is made, because it builds the
 * card table the keys work on.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "model/cards/CAdcInfo.h"
#include "model/functions/CAudioDistribution.h"
#include "runtime/core/cards/CRtAdcInfo.h"
#include "runtime/core/cards/CRtTrcInfo.h"
#include "runtime/core/cards/CRtTriInfo.h"
#include "runtime/keys/assign/CAudioDistributionHndlr.h"
#include "tests/runtime_keys_assign/CAssignKeyTest.h"

namespace {

constexpr uint16_t kAdc = 0x50;

class AudioDistributionTest : public CAssignKeyTest {
protected:
    AudioDistributionTest() {
        AddCard<CPicInfo>("Console", 3, 4);
        AddCard<CTrcInfo>("Fire", 4, 5);
        AddCard<CTrcInfo>("Police", 4, 6);
        AddCard<CTrcInfo>("EMS", 4, 7);
        AddCard<CTriInfo>("Receivers", 4, 8)->SetLineName("North", 2);
        m_adcInfo = AddCard<CAdcInfo>("ADC", 5, 0);
        m_adcInfo->m_strSelectLoggingOutput = "Fire";
        m_adcInfo->m_strUnselectLoggingOutput = "Police";
    }
    // Builds the table; the ADC is ready and available, the channels have
    // their audio slots, selections, mutes and levels.
    void Ready(int snapshot = 0) {
        // Goes into the card's definition and so has to be set before Build. Further cards a test
        // wants must be added before Ready for the same reason.
        m_adcInfo->m_nSnapshot = snapshot;
        Build();
        Adc().ResetStatus();
        Adc().SetAvailable(1);
        // Each slot used here is different, so a slot in a packet points to one source: 0x20 is
        // Fire, 0x31 is receiver 1 and 0x11 is the position's slot 1.
        Card(kOwnAddress)->SetAudioSlots(0x10, 0x11, 0, 0);
        Trc(0x45).SetAudioSlots(0x20, 0, 0, 0);
        Trc(0x46).SetAudioSlots(0x21, 0, 0, 0);
        Trc(0x47).SetAudioSlots(0x22, 0, 0, 0);
        Card(0x48)->SetAudioSlots(0x30, 0x31, 0x32, 0);
        Trc(0x45).SetSelected(1);
        // Police has a level and is muted as well, so the Unselect test can tell that the mute
        // wins: its slot goes out with 0 and not with 7.
        Trc(0x46).SetMuted(1);
        Trc(0x46).SetVolumeLevel(7);
        Trc(0x47).SetVolumeLevel(9);
        auto& tri = dynamic_cast<CRtTriInfo&>(*Card(0x48));
        tri.SetSelected(1, 1);
        tri.SetVolumeLevel(0, 4);
        tri.SetVolumeLevel(2, 5);
    }
    CRtAdcInfo& Adc() { return dynamic_cast<CRtAdcInfo&>(*Card(kAdc)); }
    CRtTrcInfo& Trc(uint16_t index) { return dynamic_cast<CRtTrcInfo&>(*Card(index)); }
    // The type chooses between Select and Unselect; the key is bound to no card, as the channels
    // come from the whole card table.
    std::unique_ptr<CRtFunction> Distribution(int type) {
        auto data = std::make_unique<CAudioDistribution>();
        data->m_wBindingKind = BIND_NOT_BOUND;
        data->m_wDistributionType = static_cast<uint16_t>(type);
        return Key(std::move(data));
    }

    CAdcInfo* m_adcInfo = nullptr;
};

TEST_F(AudioDistributionTest, SelectSendsTheSelectedChannelsAndThePositionWhileHeld) {
    Ready();
    auto key = Distribution(CAudioDistributionHndlr::kSelect);
    auto display = Key(Function(118, BIND_NOT_BOUND));
    ASSERT_EQ(Press(*key), 1);
    // Opcode 73/0: select flag, count, (slot, 15) per selected channel in
    // card table order, the position's slot 1 last; again to the own
    // position while the ADC takes no snapshots.
    const Bytes start{0x00, 0x50, 0x00, 0x34, 73, 0x00, 0x08, 1, 3, 0x20, 15, 0x31, 15, 0x11, 15};
    Bytes again = start;
    // Byte 1 is the destination, so the copy differs from the first packet in nothing but its
    // receiver.
    again[1] = 0x34;
    EXPECT_EQ(m_tx.m_packets, (std::vector<Bytes>{start, again}));
    EXPECT_EQ(View(*display).m_items, (std::vector<std::string>{"Fire", "North"}));

    m_tx.m_packets.clear();
    ASSERT_EQ(Release(*key), 1);
    // The stop goes to the ADC alone, although the start was sent twice.
    EXPECT_EQ(m_tx.m_packets, (std::vector<Bytes>{{0x00, 0x50, 0x00, 0x34, 73, 0x08, 0x01, 1}}));
    EXPECT_TRUE(View(*display).m_items.empty());
}

TEST_F(AudioDistributionTest, UnselectSendsEveryOtherChannelAtItsLevelOrMuted) {
    Ready(1);
    auto key = Distribution(CAudioDistributionHndlr::kUnselect);
    auto display = Key(Function(118, BIND_NOT_BOUND));
    ASSERT_EQ(Press(*key), 1);
    // With snapshots the ADC alone is told.
    EXPECT_EQ(m_tx.m_packets, (std::vector<Bytes>{{0x00, 0x50, 0x00, 0x34, 73, 0x00, 0x0A, 0, 4, 0x21, 0,
                                                   0x22, 9, 0x30, 4, 0x32, 5}}));
    Release(*key);
    EXPECT_EQ(m_tx.m_packets.back(), (Bytes{0x00, 0x50, 0x00, 0x34, 73, 0x08, 0x01, 0}));
    EXPECT_TRUE(View(*display).m_items.empty());
}

TEST_F(AudioDistributionTest, AtMost123EntriesAndTheSelectKeepsNoRoomForThePosition) {
    for (uint16_t i = 0; i < 125; ++i) {
        // Fills the addresses from 0x60 upwards without a gap, which lets the loops below use 0x60
        // + i: for i = 20 the card is in cage 7 slot 4, address 0x74.
        AddCard<CTrcInfo>("T" + std::to_string(i), static_cast<uint16_t>(6 + i / 16), i % 16);
    }
    Ready();
    for (uint16_t i = 0; i < 125; ++i) {
        Trc(static_cast<uint16_t>(0x60 + i)).SetAudioSlots(static_cast<uint8_t>(i), 0, 0, 0);
    }
    auto select = Distribution(CAudioDistributionHndlr::kSelect);
    auto unselect = Distribution(CAudioDistributionHndlr::kUnselect);
    for (uint16_t i = 0; i < 125; ++i) {
        Trc(static_cast<uint16_t>(0x60 + i)).SetSelected(1);
    }
    Press(*select);
    // This refers into the list of captured packets, so it has to be read before the release below
    // adds to that list.
    const Bytes& full = m_tx.m_packets.at(0);
    // Seven header bytes, the flag, the count and 123 pairs give 7 + 2 + 246 = 255 bytes.
    ASSERT_EQ(full.size(), 7U + 248U);
    EXPECT_EQ(full[8], 123);
    // Fire and receiver 2, then 121 of the new TRCs (slots 0 to 120); the
    // position's slot 0x11 finds no room.
    EXPECT_EQ(full[7 + 2 + 2 * 122], 120);
    Release(*select);

    for (uint16_t i = 0; i < 125; ++i) {
        Trc(static_cast<uint16_t>(0x60 + i)).SetSelected(0);
    }
    // Fire has to be deselected too before it can join the Unselect list. Receiver 1 stays
    // selected and stays out, which leaves five older channels and room for 118 new ones.
    Trc(0x45).SetSelected(0);
    m_tx.m_packets.clear();
    Press(*unselect);
    const Bytes& unselected = m_tx.m_packets.at(0);
    EXPECT_EQ(unselected[8], 123);
    // Fire, Police, EMS, two receivers, then the first 118 of the new TRCs.
    EXPECT_EQ(unselected[7 + 2 + 2 * 122], 117);
}

TEST_F(AudioDistributionTest, ARefusedOrMissingDistributionTellsTheOperator) {
    Ready();
    auto select = Distribution(CAudioDistributionHndlr::kSelect);
    auto unselect = Distribution(CAudioDistributionHndlr::kUnselect);
    auto display = Key(Function(118, BIND_NOT_BOUND));
    // Both distributions run at once, so the notifications below can show that ending one leaves
    // the other latched.
    ASSERT_EQ(Press(*select), 1);
    ASSERT_EQ(Press(*unselect), 1);
    m_tx.m_packets.clear();

    // The intercom levels follow the position's talk while a Select runs.
    NotifyHandlers(68, 3, 0, nullptr);
    NotifyHandlers(68, 4, 0, nullptr);
    EXPECT_EQ(m_tx.m_packets, (std::vector<Bytes>{{0x00, 0x50, 0x00, 0x34, 73, 0x20, 0x03, 1, 0x11, 0},
                                                  {0x00, 0x50, 0x00, 0x34, 73, 0x20, 0x03, 1, 0x11, 15}}));
    // Code 0 ends the Select with message 701, and code 1 further down ends the Unselect with 702.
    NotifyHandlers(68, 0, 0, nullptr);
    EXPECT_EQ(View(*select).m_nState, 0);
    EXPECT_EQ(View(*unselect).m_nState, 1);
    EXPECT_TRUE(View(*display).m_items.empty());
    NotifyHandlers(68, 1, 0, nullptr);
    EXPECT_EQ(View(*unselect).m_nState, 0);
    EXPECT_EQ(m_messages.m_codes, (std::vector<int>{701, 702}));
    // Not latched any more: no intercom level.
    m_tx.m_packets.clear();
    NotifyHandlers(68, 3, 0, nullptr);
    EXPECT_TRUE(m_tx.m_packets.empty());

    Adc().SetAvailable(0);
    EXPECT_EQ(Press(*select), 0);
    EXPECT_EQ(m_messages.m_codes.back(), 700);
    EXPECT_TRUE(m_tx.m_packets.empty());
}

TEST_F(AudioDistributionTest, ADistributionStartedBeforeTheAdcFailedIsStillStopped) {
    Ready();
    auto key = Distribution(CAudioDistributionHndlr::kUnselect);
    ASSERT_EQ(Press(*key), 1);
    m_tx.m_packets.clear();
    // The ADC goes away while the key is held. A new press would now be refused, but the stop for
    // the running distribution must still be sent.
    Adc().SetAvailable(0);
    EXPECT_EQ(Release(*key), 1);
    EXPECT_EQ(m_tx.m_packets, (std::vector<Bytes>{{0x00, 0x50, 0x00, 0x34, 73, 0x08, 0x01, 0}}));
    // A release without a start is refused as before.
    EXPECT_EQ(Release(*key), 0);
    EXPECT_TRUE(m_messages.m_codes.empty());
}

}  // namespace
