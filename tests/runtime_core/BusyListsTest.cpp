#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "model/cards/CBusyMuteInfo.h"
#include "model/cards/CTrcInfo.h"
#include "model/cards/CTriInfo.h"
#include "runtime/core/PositionState.h"
#include "tests/runtime_core/ProgramTableFixture.h"

namespace {

std::vector<uint16_t> ListOf(CChannelKeyListMap& map, uint16_t key) {
    std::vector<uint16_t> keys;
    for (auto pos = map.GetHeadPosition(key); pos;) {
        keys.push_back(ChannelKeyOf(map.GetNext(pos)));
    }
    return keys;
}

CFreqInfo& AddFrequency(CTrcInfo& trc) {
    trc.m_freqList.push_back(std::make_unique<CFreqInfo>());
    return *trc.m_freqList.back();
}

void AddEntry(CFreqInfo& freq, int cardType, uint16_t cage, uint16_t slot, uint32_t freqIndex, uint32_t rcvr,
              uint32_t localBusy, uint32_t crossBusy) {
    auto entry = std::make_unique<CBusyMuteInfo>();
    entry->m_nCardType = cardType;
    entry->m_wCage = cage;
    entry->m_wSlot = slot;
    entry->m_nFreqIndex = freqIndex;
    entry->m_nRcvrNumber = rcvr;
    entry->m_nLocalBusy = localBusy;
    entry->m_nCrossBusy = crossBusy;
    entry->m_nLocalMute = 1;  // the mute flags make no busy entry
    freq.m_busyMuteList.push_back(std::move(entry));
}

}  // namespace

TEST(ChannelKeyTest, KeysPackChannelSubIndexCageAndSlot) {
    CTrcInfo card;
    card.m_card.m_wCage = 3;
    card.m_card.m_wSlot = 5;
    struct Case {
        int sub;
        int channel;
        uint16_t key;
    };
    for (const Case& c : {Case{0, 0, 0x0035}, Case{2, 7, 0x7235}, Case{0, 15, 0xF035}, Case{3, 0, 0x0335}}) {
        EXPECT_EQ(CPositionState::MakeChannelKey(&card, c.sub, c.channel), c.key)
            << c.sub << "/" << c.channel;
        EXPECT_EQ(CPositionState::MakeEntryKey(card.m_card, c.sub, c.channel), c.key);
    }
    EXPECT_EQ(CPositionState::MakeChannelKey(nullptr, 1, 2), 0x2100);

    CBusyMuteInfo trcEntry;
    trcEntry.m_nCardType = kCardTypeTrc;
    trcEntry.m_wCage = 1;
    trcEntry.m_wSlot = 2;
    trcEntry.m_nFreqIndex = 4;
    EXPECT_EQ(CPositionState::MakeEntryKey(trcEntry), 0x4012);
    CBusyMuteInfo triEntry;
    triEntry.m_nCardType = kCardTypeTri;
    triEntry.m_wCage = 2;
    triEntry.m_nRcvrNumber = 3;
    EXPECT_EQ(CPositionState::MakeEntryKey(triEntry), 0x0320);
}

using BusyListsTest = CProgramTableTest;

TEST_F(BusyListsTest, EntriesGoUnderTheirFrequencyByTheirFlags) {
    CTrcInfo* a = AddCard<CTrcInfo>("TRC A", 1, 1);
    CFreqInfo& first = AddFrequency(*a);
    AddEntry(first, kCardTypeTrc, 1, 2, 1, 0, 1, 0);  // TRC B frequency 2: local busy
    AddEntry(first, kCardTypeTri, 2, 0, 0, 2, 0, 1);  // TRI C receiver 2: cross busy
    AddEntry(first, kCardTypeTrc, 1, 3, 0, 0, 1, 1);  // TRC D: both
    AddEntry(first, kCardTypeTrc, 1, 4, 0, 0, 0, 0);  // TRC E: mute only
    CFreqInfo& second = AddFrequency(*a);
    AddEntry(second, kCardTypeTrc, 1, 2, 0, 0, 1, 0);
    CTrcInfo* b = AddCard<CTrcInfo>("TRC B", 1, 2);
    AddEntry(AddFrequency(*b), kCardTypeTrc, 1, 1, 0, 0, 1, 0);
    AddCard<CTriInfo>("TRI C", 2, 0);
    Build();

    ThePositionState().BuildBusyLists();
    EXPECT_EQ(ListOf(TheLocalBusyMap(), 0x0011), (std::vector<uint16_t>{0x1012, 0x0013}));
    EXPECT_EQ(ListOf(TheCrossBusyMap(), 0x0011), (std::vector<uint16_t>{0x0220, 0x0013}));
    EXPECT_EQ(ListOf(TheLocalBusyMap(), 0x1011), (std::vector<uint16_t>{0x0012}));
    EXPECT_TRUE(ListOf(TheCrossBusyMap(), 0x1011).empty());
    EXPECT_EQ(ListOf(TheLocalBusyMap(), 0x0012), (std::vector<uint16_t>{0x0011}));

    // A rebuild from a changed table keeps nothing of the old lists.
    TheCardTable().Clear();
    AddCard<CTrcInfo>("TRC B", 1, 2);
    Build();
    ThePositionState().BuildBusyLists();
    EXPECT_TRUE(ListOf(TheLocalBusyMap(), 0x0011).empty());
    EXPECT_TRUE(ListOf(TheLocalBusyMap(), 0x0012).empty());
    EXPECT_TRUE(ListOf(TheCrossBusyMap(), 0x0011).empty());
}
