/*
 * Checks how a volume macro item is filled, sent and turned into selections. SetDefaults and
 * CaptureCurrent write one packed entry per TRC or TRI receiver; Apply turns the entries into
 * level packets and updates the channel state; ApplySelections restores the selected channels and
 * the select mode. The tests build a small card configuration, run one of these steps and read
 * back the captured packets, the channel state and the key notifications. The last one takes the
 * same path from a file on disk through the real key host.
 */
#include "runtime/keys/radio/VolumeMacroOps.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "model/cards/CTrcInfo.h"
#include "model/cards/CTriInfo.h"
#include "model/macros/CVolumeMacroItem.h"
#include "runtime/core/app/CPositionRuntime.h"
#include "runtime/core/app/CPositionState.h"
#include "runtime/core/cards/CRtTrcInfo.h"
#include "runtime/core/cards/CRtTriInfo.h"
#include "runtime/keys/core/CRtFunction.h"
#include "runtime/keys/core/ChannelState.h"
#include "runtime/keys/frame/CRegistryKeyHost.h"
#include "runtime/keys/radio/ChannelSelection.h"
#include "tests/runtime_keys/CKeyHandlerTestFixture.h"
#include "tests/support/CByteBuilder.h"
#include "tests/support/CCapturingTxThread.h"
#include "tests/support/CTempDir.h"
#include "tests/support/CTestKeyView.h"

namespace {

// Flag bits of a packed entry. They match the last two arguments of PackChannelEntry: muted, then
// selected.
constexpr uint32_t kMuted = 0x80000000U;
constexpr uint32_t kSelected = 0x40000000U;

class VolumeMacroOpsTest : public CKeyHandlerTest {
protected:
    // A TRC at card index (cage << 4 | slot) with a 0-100 % range.
    CTrcInfo* AddTrc(int index, int volumeDefault = 50) {
        // Index 0x45, for example, becomes cage 4, slot 5.
        auto* trc = AddCard<CTrcInfo>("T" + std::to_string(index), static_cast<uint16_t>(index >> 4),
                                      static_cast<uint16_t>(index & 0x0F));
        trc->m_nVolumeMin = 0;
        trc->m_nVolumeMax = 100;
        trc->m_nVolumeDefault = volumeDefault;
        trc->m_fPositionMuteLevel = -6.0F;
        return trc;
    }

    CCapturingTxThread m_tx;
};

// 49 TRCs at indices 0x40 to 0x70 (past the own PIC at 0x34).
TEST_F(VolumeMacroOpsTest, FortyNineChannelsAreSentInTwoLevelPacketsWithMutedOnesAtTheirMuteLevel) {
    AddCard<CPicInfo>("Console", 3, 4);
    // One channel more than the 48 that fit in a packet, which forces a second packet.
    for (int i = 0; i < 49; ++i) {
        AddTrc(0x40 + i, 100);
    }
    Build();
    Card(0x40)->SetAudioSlots(0x21, 0x22, 0, 0);  // a TRC's channel plays on its first slot
    CVolumeMacroItem item;
    VolumeMacro::SetDefaults(item);
    // Entry 48 belongs to the last TRC, 0x40 + 48 = 0x70. The PIC gets no entry, so the next one
    // is empty.
    ASSERT_EQ(item.m_entries[48], CVolumeMacroItem::PackChannelEntry(0x70, 100, false, false));
    EXPECT_EQ(item.m_entries[49], CVolumeMacroItem::kEmptyEntry);
    // Sets the mute flag alone; the entry keeps its level of 100.
    item.m_entries[1] |= kMuted;
    item.m_entries[2] = CVolumeMacroItem::PackChannelEntry(0x42, 0, false, false);
    // Drops what the setup announced, so the checks at the end see just the calls made by Apply.
    m_notifications.Clear();

    VolumeMacro::Apply(item, false);

    ASSERT_EQ(m_tx.m_packets.size(), 2U);
    const std::vector<uint8_t>& first = m_tx.m_packets[0];
    // Seven bytes come first, then a count byte and 48 slots of 5 bytes: 1 + 48 * 5 = 241.
    ASSERT_EQ(first.size(), 7U + 241U);
    EXPECT_EQ((std::vector<uint8_t>(first.begin(), first.begin() + 2)), (std::vector<uint8_t>{0x00, 0x34}));
    EXPECT_EQ(first[4], 81);
    EXPECT_EQ(first[5] >> 3, 2);
    // The count byte, at offset 7, tells how many slots follow in this packet: 48 and then the
    // remaining 1.
    EXPECT_EQ(first[7], 48);
    EXPECT_EQ(m_tx.m_packets[1][7], 1);
    // Slots: sub-index << 4, card index, level, selected, audio slot.
    auto slot = [&](size_t packet, size_t n) {
        // Slots start at offset 8, right after the count byte.
        const uint8_t* at = m_tx.m_packets[packet].data() + 8 + n * 5;
        return std::vector<uint8_t>(at, at + 5);
    };
    // The percentage is scaled to levels 0 to 15, so 100 becomes 15.
    EXPECT_EQ(slot(0, 0), (std::vector<uint8_t>{0x00, 0x40, 15, 0, 0x21}));
    EXPECT_EQ(slot(0, 1), (std::vector<uint8_t>{0x00, 0x41, 13, 0, 0}));  // 15 less 6 dB
    EXPECT_EQ(slot(0, 2), (std::vector<uint8_t>{0x00, 0x42, 0, 0, 0}));
    EXPECT_EQ(slot(1, 0), (std::vector<uint8_t>{0x00, 0x70, 15, 0, 0}));

    CCardDef* muted = Card(0x41);
    EXPECT_EQ(IsChannelMuted(muted, 0), 1);
    // The channel remembers its unmuted level of 15, although 13 was sent for it.
    EXPECT_EQ(GetChannelVolumeLevel(muted, 0), 15);
    EXPECT_EQ(IsChannelMuted(Card(0x40), 0), 0);
    const std::vector<std::string> calls = m_notifications.Calls();
    auto has = [&](const std::string& prefix) {
        for (const std::string& call : calls) {
            // Searching backwards from position 0 can match at the start only, which makes this a
            // prefix test. The rest of a call is left open.
            if (call.rfind(prefix, 0) == 0) {
                return true;
            }
        }
        return false;
    };
    // The number after the @ is the card index in decimal: 66 is 0x42 and 65 is 0x41.
    EXPECT_TRUE(has("E21@66:0,"));    // the volume keys of 0x42 go to 0
    EXPECT_TRUE(has("E17@65:13,1"));  // the mute keys of 0x41 show muted at 13
}

TEST_F(VolumeMacroOpsTest, SelectedAndMissingChannelsAreLeftAndTheListEndsAtAnEmptyEntry) {
    AddCard<CPicInfo>("Console", 3, 4);
    AddTrc(0x40);
    AddTrc(0x41);
    AddTrc(0x42);
    Build();
    // The selected channel gets a level of its own, 4, so that a change by its entry (100, muted)
    // would show.
    SetChannelSelectState(1, Card(0x41), 0);
    SetChannelVolumeLevel(4, Card(0x41), 0);
    CVolumeMacroItem item(5);
    item.m_entries = {CVolumeMacroItem::PackChannelEntry(0x41, 100, true, false),
                      CVolumeMacroItem::PackChannelEntry(0x55, 100, false, false),  // no card there
                      CVolumeMacroItem::PackChannelEntry(0x40, 100, false, false),
                      CVolumeMacroItem::kEmptyEntry,
                      CVolumeMacroItem::PackChannelEntry(0x42, 100, false, false)};
    VolumeMacro::Apply(item, false);
    ASSERT_EQ(m_tx.m_packets.size(), 1U);
    // One slot is sent, and offset 9 is its card index. 0x41 is skipped as selected and 0x55 as
    // missing, without ending the list.
    EXPECT_EQ(m_tx.m_packets[0][7], 1);
    EXPECT_EQ(m_tx.m_packets[0][9], 0x40);
    EXPECT_EQ(GetChannelVolumeLevel(Card(0x41), 0), 4);
    EXPECT_EQ(IsChannelMuted(Card(0x41), 0), 0);
    // The entry for 0x42 comes after the empty one, so it is not reached and the level stays 0
    // instead of 15.
    EXPECT_EQ(GetChannelVolumeLevel(Card(0x42), 0), 0);

    // Nothing to apply sends nothing.
    m_tx.m_packets.clear();
    CVolumeMacroItem empty(3);
    VolumeMacro::Apply(empty, false);
    EXPECT_TRUE(m_tx.m_packets.empty());
}

// A damaged or foreign file can name a circuit the card does not have: a TRC
// sub-index other than 0, a TRI receiver past 3 or 0. Such entries would
// otherwise send a level to a circuit that does not exist and change the
// state of the card's real channel.
TEST_F(VolumeMacroOpsTest, EntriesNamingACircuitTheCardDoesNotHaveAreSkipped) {
    AddCard<CPicInfo>("Console", 3, 4);
    AddTrc(0x40);
    AddCard<CTriInfo>("Rx", 2, 0);
    Build();
    SetChannelVolumeLevel(4, Card(0x40), 0);
    CVolumeMacroItem item(4);
    // The card index is the low byte and the circuit stands above it: 0x140 is circuit 1 of TRC
    // 0x40, 0x420 receiver 4 and 0x020 receiver 0 of TRI 0x20. In 0x1120 the circuit is 0x11,
    // whose low digit alone would pass for receiver 1.
    item.m_entries = {CVolumeMacroItem::PackChannelEntry(0x140, 100, true, true),
                      CVolumeMacroItem::PackChannelEntry(0x420, 100, true, true),
                      CVolumeMacroItem::PackChannelEntry(0x020, 100, true, true),
                      CVolumeMacroItem::PackChannelEntry(0x1120, 100, true, true)};
    VolumeMacro::Apply(item, false);
    EXPECT_TRUE(m_tx.m_packets.empty());
    EXPECT_EQ(GetChannelVolumeLevel(Card(0x40), 0), 4);
    EXPECT_EQ(IsChannelMuted(Card(0x40), 0), 0);
}

TEST_F(VolumeMacroOpsTest, DefaultsAndCaptureCoverEveryTrcAndEachTriReceiverInCardOrder) {
    AddCard<CPicInfo>("Console", 3, 4);
    // Added before the TRI, yet its entry comes last: the order is that of the card indices, 0x20
    // before 0x45.
    AddTrc(0x45, 70);
    auto* tri = AddCard<CTriInfo>("Rx", 2, 0);
    tri->GetRcvrData(1)->m_nVolumeDefault = 10;
    tri->GetRcvrData(2)->m_nVolumeDefault = 20;
    tri->GetRcvrData(3)->m_nVolumeDefault = 30;
    Build();
    // Two entries more than the four channels need, to show that the rest is filled with empty
    // ones.
    CVolumeMacroItem item(6);
    VolumeMacro::SetDefaults(item);
    EXPECT_EQ(item.m_entries,
              (std::vector<uint32_t>{CVolumeMacroItem::PackChannelEntry(0x120, 10, false, false),
                                     CVolumeMacroItem::PackChannelEntry(0x220, 20, false, false),
                                     CVolumeMacroItem::PackChannelEntry(0x320, 30, false, false),
                                     CVolumeMacroItem::PackChannelEntry(0x45, 70, false, false),
                                     CVolumeMacroItem::kEmptyEntry, CVolumeMacroItem::kEmptyEntry}));
    EXPECT_EQ(item.m_bSimulSelect, 0);

    SetChannelMuted(1, Card(0x20), 2);
    SetChannelVolumeStep(55, Card(0x20), 2);
    SetChannelSelectState(1, Card(0x45), 0);
    SetSimulSelectMode(1);
    // Filled with a junk value, so an entry that the capture failed to write would still hold 7.
    item.m_entries.assign(6, 7);
    VolumeMacro::CaptureCurrent(item, true);
    EXPECT_EQ(item.m_entries[1], CVolumeMacroItem::PackChannelEntry(0x220, 55, true, false));
    // Tests the flag alone, whatever level was captured with it.
    EXPECT_EQ(item.m_entries[3] & kSelected, kSelected);
    EXPECT_EQ(item.m_entries[4], CVolumeMacroItem::kEmptyEntry);
    EXPECT_EQ(item.m_entries[5], CVolumeMacroItem::kEmptyEntry);
    EXPECT_EQ(item.m_bSimulSelect, 1);
    // The mode is shared state and would carry over into the next test.
    SetSimulSelectMode(0);
}

TEST_F(VolumeMacroOpsTest, SelectionsComeBackOneInSingleSelectAllInSimultaneousAndNoneLeavesSingleSelect) {
    AddCard<CPicInfo>("Console", 3, 4);
    AddTrc(0x40);
    AddTrc(0x41);
    AddCard<CTriInfo>("Rx", 2, 0);
    Build();
    constexpr uint16_t kTypeSelect = 47;
    std::vector<std::unique_ptr<CRtFunction>> keys;
    auto selectKey = [&](uint16_t kind, uint16_t index, uint16_t subIndex) {
        auto view =
            std::make_unique<CTestKeyView>(Function(kTypeSelect, kind, static_cast<uint16_t>(index >> 4),
                                                    static_cast<uint16_t>(index & 0x0F), subIndex));
        keys.push_back(std::make_unique<CRtFunction>(std::move(view)));
        // The handlers exist from here until the keys are destroyed.
        keys.back()->CreateHandler(0);
    };
    selectKey(BIND_TRC, 0x40, 0);
    selectKey(BIND_TRC, 0x41, 0);
    selectKey(BIND_TRI, 0x20, 2);
    // Gives the select flags in a fixed order: 0x40, 0x41, then receiver 2 of 0x20.
    auto selected = [&] {
        std::vector<int> flags;
        for (const auto& [card, sub] : {std::pair{0x40, 0}, std::pair{0x41, 0}, std::pair{0x20, 2}}) {
            flags.push_back(GetChannelSelectState(Card(card), sub));
        }
        return flags;
    };
    CVolumeMacroItem item(5);
    // 0x40 stands first without the flag and last with it. Single select therefore has to pass
    // over it and take 0x41, the first entry with the flag, while simultaneous select reaches the
    // last entry too.
    item.m_entries = {CVolumeMacroItem::PackChannelEntry(0x40, 0, false, false),
                      CVolumeMacroItem::PackChannelEntry(0x41, 0, false, true),
                      CVolumeMacroItem::PackChannelEntry(0x20, 0, false, true),  // a TRI needs a receiver
                      CVolumeMacroItem::PackChannelEntry(0x220, 0, false, true),
                      CVolumeMacroItem::PackChannelEntry(0x40, 0, false, true)};

    item.m_bSimulSelect = 0;
    VolumeMacro::ApplySelections(item);
    EXPECT_EQ(selected(), (std::vector<int>{0, 1, 0}));
    EXPECT_EQ(SimulSelectMode(), 0);

    item.m_bSimulSelect = 1;
    VolumeMacro::ApplySelections(item);
    EXPECT_EQ(selected(), (std::vector<int>{1, 1, 1}));
    EXPECT_EQ(SimulSelectMode(), 1);
    // The flagged entry for the TRI without a receiver adds nothing to the count.
    EXPECT_EQ(SelectionCount(), 3);

    // Nothing selected: all unselected, single select, and the item says so.
    for (uint32_t& entry : item.m_entries) {
        entry &= ~kSelected;
    }
    VolumeMacro::ApplySelections(item);
    EXPECT_EQ(selected(), (std::vector<int>{0, 0, 0}));
    EXPECT_EQ(SimulSelectMode(), 0);
    EXPECT_EQ(item.m_bSimulSelect, 0);
    // The keys and their handlers go before the shared selection state is reset, so the next test
    // starts with no selection.
    keys.clear();
    ResetSelectionState();
}

TEST_F(VolumeMacroOpsTest, AFirstVersionLocalFileComesBackInSingleSelectAtItsLevels) {
    AddCard<CPicInfo>("Console", 3, 4);
    AddTrc(0x40);
    Build();
    // Version 1: no flag words after the speakers.
    CByteBuilder bytes;
    // The version, then the number of speaker volumes that follow.
    bytes.DWord(1).DWord(15);
    for (int i = 0; i < 15; ++i) {
        // Speaker i gets i * 5, so the last one, 14, must read back as 70.
        bytes.Byte(static_cast<uint8_t>(i * 5));
    }
    // Two entries: TRC 0x40 at 60 with the selected flag, then one with all bits set.
    bytes.Word(2).DWord(CVolumeMacroItem::PackChannelEntry(0x40, 60, false, true)).DWord(0xFFFFFFFF);
    CTempDir dir;
    {
        // The inner block closes the stream, so the bytes are on disk before the file is loaded.
        std::ofstream out(dir / "VULOCAL.SET", std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.Get().data()),
                  static_cast<std::streamsize>(bytes.Get().size()));
    }
    // Starts in the other mode, so the return to single select is a real change.
    SetSimulSelectMode(1);
    CRegistryKeyHost services;
    ThePositionRuntime().Service<CKeyHandlerHost>().Install(&services);
    // The recording services come back however the test ends.
    struct CRestore {
        // Declared after the host, so it is destroyed first and the runtime is switched back while
        // that host still exists.
        CKeyHandlerHost* services;
        ~CRestore() { ThePositionRuntime().Service<CKeyHandlerHost>().Install(services); }
    } restore{&m_notifications};
    ASSERT_EQ(ThePositionState().LoadLocalVolumes(dir / "VULOCAL.SET"), 1);
    CVolumeMacroItem& item = ThePositionRuntime().LocalVolumeItem();
    // The file holds no flag words, so both flags must come out as 0.
    EXPECT_EQ(item.m_bSimulSelect, 0);
    EXPECT_EQ(item.m_bTelephoneOnline, 0);
    EXPECT_EQ(item.m_speakerVolumes[14], 70);
    services.ApplyVolumes(item, 0);
    services.ApplyVolumeSelections(item);
    ASSERT_EQ(m_tx.m_packets.size(), 1U);
    // Count 1, then one slot: 60 of 100 becomes level 9 of 15. Its selected byte is still 0,
    // because the levels go out before the selections are applied.
    EXPECT_EQ((std::vector<uint8_t>(m_tx.m_packets[0].begin() + 7, m_tx.m_packets[0].begin() + 13)),
              (std::vector<uint8_t>{1, 0x00, 0x40, 9, 0, 0}));
    EXPECT_EQ(SimulSelectMode(), 0);
    // The card keeps the step of 60 from the file and not the scaled level 9.
    EXPECT_EQ(dynamic_cast<CRtTrcInfo*>(Card(0x40))->GetVolumeStep(), 60);
}

}  // namespace
