/*
 * Covers the lists that say which channels busy which others, from their 16-bit keys to the checks
 * that use them. Busy entries are added to the frequencies of card definitions, the card table is
 * built from these, and BuildBusyLists then fills a local and a cross map keyed by channel. That
 * order matters, because each stage reads the one before. The later tests change the state of the
 * runtime cards and ask whether a channel is busied, without building the lists again.
 */
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <utility>
#include <vector>

#include "model/CCardArray.h"
#include "model/cards/CBusyMuteInfo.h"
#include "model/cards/CTrcInfo.h"
#include "model/cards/CTriInfo.h"
#include "runtime/core/app/CPositionRuntime.h"
#include "runtime/core/app/CPositionState.h"
#include "runtime/core/cards/CRtTrcInfo.h"
#include "tests/runtime_core/CProgramTableTest.h"

namespace {

// Collects the keys stored under one channel, in list order. GetNext moves pos on, which is why
// the loop has no step of its own; a channel without a list gives a null position and an empty
// result.
std::vector<uint16_t> ListOf(CChannelKeyListMap& map, uint16_t key) {
    std::vector<uint16_t> keys;
    for (auto pos = map.GetHeadPosition(key); pos;) {
        keys.push_back(ChannelKeyOf(map.GetNext(pos)));
    }
    return keys;
}

// The reference stays good when more frequencies are added, since the list holds pointers and the
// objects themselves do not move.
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
    // From the top, four bits each hold channel, sub-index, cage and slot: channel 7, sub-index 2,
    // cage 3 and slot 5 give 0x7235.
    for (const Case& c : {Case{0, 0, 0x0035}, Case{2, 7, 0x7235}, Case{0, 15, 0xF035}, Case{3, 0, 0x0335}}) {
        EXPECT_EQ(CPositionState::MakeChannelKey(&card, c.sub, c.channel), c.key)
            << c.sub << "/" << c.channel;
        EXPECT_EQ(CPositionState::MakeEntryKey(card.m_card, c.sub, c.channel), c.key);
    }
    // Without a card the cage and slot bits stay 0, while channel 2 and sub-index 1 are still
    // packed.
    EXPECT_EQ(CPositionState::MakeChannelKey(nullptr, 1, 2), 0x2100);

    CBusyMuteInfo trcEntry;
    trcEntry.m_nCardType = kCardTypeTrc;
    trcEntry.m_wCage = 1;
    trcEntry.m_wSlot = 2;
    trcEntry.m_nFreqIndex = 4;
    // For a TRC entry the frequency index takes the channel bits: index 4, cage 1, slot 2.
    EXPECT_EQ(CPositionState::MakeEntryKey(trcEntry), 0x4012);
    CBusyMuteInfo triEntry;
    triEntry.m_nCardType = kCardTypeTri;
    triEntry.m_wCage = 2;
    triEntry.m_nRcvrNumber = 3;
    // For a TRI entry the receiver number goes into the sub-index bits instead, so receiver 3 in
    // cage 2 gives 0x0320.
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
    // The owner key 0x0011 is frequency 0 of cage 1, slot 1. 0x1012 is B at frequency index 1, and
    // D appears in both maps because it has both flags. E has neither flag and is in neither map.
    EXPECT_EQ(ListOf(ThePositionRuntime().LocalBusyMap(), 0x0011), (std::vector<uint16_t>{0x1012, 0x0013}));
    EXPECT_EQ(ListOf(ThePositionRuntime().CrossBusyMap(), 0x0011), (std::vector<uint16_t>{0x0220, 0x0013}));
    EXPECT_EQ(ListOf(ThePositionRuntime().LocalBusyMap(), 0x1011), (std::vector<uint16_t>{0x0012}));
    EXPECT_TRUE(ListOf(ThePositionRuntime().CrossBusyMap(), 0x1011).empty());
    EXPECT_EQ(ListOf(ThePositionRuntime().LocalBusyMap(), 0x0012), (std::vector<uint16_t>{0x0011}));

    // A rebuild from a changed table keeps nothing of the old lists.
    TheCardTable().Clear();
    // B comes back without entries, so its own old list under 0x0012 has to vanish along with
    // those of A.
    AddCard<CTrcInfo>("TRC B", 1, 2);
    Build();
    ThePositionState().BuildBusyLists();
    EXPECT_TRUE(ListOf(ThePositionRuntime().LocalBusyMap(), 0x0011).empty());
    EXPECT_TRUE(ListOf(ThePositionRuntime().LocalBusyMap(), 0x0012).empty());
    EXPECT_TRUE(ListOf(ThePositionRuntime().CrossBusyMap(), 0x0011).empty());
}

namespace {

// Busy kind and busy source of a runtime TRC, through its packed state.
void SetBusy(CRtTrcInfo& trc, uint8_t kind, uint16_t source) {
    // The current state is saved first and only three bytes are changed, so restoring keeps the
    // card's other settings. The source takes two bytes, low byte first.
    std::array<uint8_t, CRtTrcInfo::kPackedStateSize> packed{};
    ASSERT_EQ(trc.SaveState(packed), packed.size());
    packed[1] = kind;
    packed[5] = static_cast<uint8_t>(source);
    packed[6] = static_cast<uint8_t>(source >> 8);
    ASSERT_EQ(trc.RestoreState(packed), 1);
}

class BusyChecksTest : public CProgramTableTest {
protected:
    // A (0x11) busies B (0x12) locally and D (0x14) across; C (0x13) has
    // no lists.
    void SetUp() override {
        // The base fixture must be set up before cards are added to the table.
        CProgramTableTest::SetUp();
        CTrcInfo* a = AddCard<CTrcInfo>("A", 1, 1);
        CFreqInfo& first = AddFrequency(*a);
        AddEntry(first, kCardTypeTrc, 1, 2, 0, 0, 1, 0);
        AddEntry(first, kCardTypeTrc, 1, 4, 0, 0, 0, 1);
        // A second frequency without entries, so that moving A to it leaves A with no lists.
        AddFrequency(*a);
        for (const auto& [name, slot] : {std::pair{"B", 2}, std::pair{"C", 3}, std::pair{"D", 4}}) {
            AddFrequency(*AddCard<CTrcInfo>(name, 1, static_cast<uint16_t>(slot)));
        }
        Build();
        ThePositionState().BuildBusyLists();
        // Decides which map counts later: a busy source of 0x10 is this position, and 0x20 is
        // another one.
        ThePositionState().SetOwnAddress(0x10);
    }
    CRtTrcInfo* Trc(int index) { return Card<CRtTrcInfo>(index); }
};

}  // namespace

TEST_F(BusyChecksTest, LocalBusyPairAmongTheSelectedChannels) {
    CRtTrcInfo* a = Trc(0x11);
    CRtTrcInfo* b = Trc(0x12);
    CRtTrcInfo* c = Trc(0x13);
    ASSERT_TRUE(a && b && c);
    struct Case {
        const char* name;
        std::vector<CObject*> cards;
        int expected;
    };
    // Only A has a local list, and it names B. The pair must therefore be found whichever of the
    // two comes first. A null after A is passed over while looking for a partner, but a null
    // reached as the next card to start from ends the search before A is tried.
    const std::vector<Case> cases = {
        {"one channel", {a}, 0},
        {"unrelated", {c, b}, 0},
        {"pair found from the later one", {c, b, a}, 1},
        {"null candidate skipped", {a, nullptr, b}, 1},
        {"null ends the walk", {c, nullptr, a, b}, 0},
    };
    for (const Case& k : cases) {
        CCardArray selected(8);
        for (CObject* card : k.cards) {
            selected.Add(card);
        }
        EXPECT_EQ(ThePositionState().HasLocalBusyPair(selected), k.expected) << k.name;
    }
    // At another frequency B is no longer in A's list.
    b->SetFrequency(1);
    CCardArray selected(8);
    selected.Add(a);
    selected.Add(b);
    // B now has the key 0x1012, while A's list holds 0x0012.
    EXPECT_EQ(ThePositionState().HasLocalBusyPair(selected), 0);
}

TEST_F(BusyChecksTest, BusiedByAnActiveReadyChannel) {
    CPositionState& ps = ThePositionState();
    CRtTrcInfo* a = Trc(0x11);
    CRtTrcInfo* b = Trc(0x12);
    CRtTrcInfo* d = Trc(0x14);
    ASSERT_TRUE(a && b && d);
    // A must be ready for its activity to count, so the 0 that follows is due to A being idle.
    a->SetCardState(CRtCardDef::kCardReady);
    EXPECT_EQ(ps.IsBusiedByActiveChannel(b), 0);  // A idle

    SetBusy(*a, 1, 0x10);  // busied from this position: the local list counts
    EXPECT_EQ(ps.IsBusiedByActiveChannel(b), 1);
    EXPECT_EQ(ps.IsBusiedByActiveChannel(d), 0);
    SetBusy(*a, 1, 0x20);  // from another position: the cross list counts
    EXPECT_EQ(ps.IsBusiedByActiveChannel(b), 0);
    EXPECT_EQ(ps.IsBusiedByActiveChannel(d), 1);

    // A is still busy from 0x20, so only the lost ready state can turn the answer to 0.
    a->SetCardState(CRtCardDef::kCardNotResponding);
    EXPECT_EQ(ps.IsBusiedByActiveChannel(d), 0);
    a->SetCardState(CRtCardDef::kCardReady);

    // Kind 0 ends the busy state but leaves the source at 0x10, so the transmit state alone has to
    // make A active, and the local list applies.
    SetBusy(*a, 0, 0x10);
    a->SetTransmitStateWord(4);  // transmitting counts as active
    EXPECT_EQ(ps.IsBusiedByActiveChannel(b), 1);
    b->SetFrequency(1);  // B at another frequency
    EXPECT_EQ(ps.IsBusiedByActiveChannel(b), 0);
    b->SetFrequency(0);
    a->SetFrequencyAndReported(1);  // A's lists at its reported frequency
    // A is now looked up as 0x1011, which has no list, although it is still transmitting.
    EXPECT_EQ(ps.IsBusiedByActiveChannel(b), 0);
    EXPECT_EQ(ps.IsBusiedByActiveChannel(nullptr), 0);

    // The cross lists alone still busy a channel; without any list nothing does.
    a->SetFrequencyAndReported(0);
    SetBusy(*a, 1, 0x20);
    // An empty local map must not end the check early, since D is found through the cross map.
    ThePositionRuntime().LocalBusyMap().RemoveAll();
    EXPECT_EQ(ps.IsBusiedByActiveChannel(d), 1);
    ThePositionRuntime().CrossBusyMap().RemoveAll();
    EXPECT_EQ(ps.IsBusiedByActiveChannel(d), 0);
}
