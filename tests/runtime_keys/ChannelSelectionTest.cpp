/*
 * Checks how key presses select and unselect radio channels: singly, several at once, by stored
 * group and through channel cells. A test builds a small rack of cards, binds handlers to its
 * channels, runs presses and releases through them, then compares the selection list, the channel
 * states, the messages and the captured packets. The selection, its mode, the last single key and
 * the stored groups live outside the fixture. The fixture therefore resets the selection state
 * around each test, while tests that store groups empty the group map themselves.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "model/CSerMapStringToOb.h"
#include "model/macros/CSelObArray.h"
#include "model/macros/CSelectGroupInfo.h"
#include "model/macros/CSelectGroupItem.h"
#include "model/macros/MacroFiles.h"
#include "runtime/core/app/CPositionRuntime.h"
#include "runtime/core/cards/CRtTrcInfo.h"
#include "runtime/keys/core/CRtFunction.h"
#include "runtime/keys/core/ChannelState.h"
#include "runtime/keys/core/HandlerTypes.h"
#include "runtime/keys/core/KeyPressFlow.h"
#include "runtime/keys/core/PendingModeFunction.h"
#include "runtime/keys/radio/CSelectGroupHndlr.h"
#include "runtime/keys/radio/CSelectHndlr.h"
#include "runtime/keys/radio/CSimulSelectHndlr.h"
#include "runtime/keys/radio/ChannelSelection.h"
#include "tests/runtime_keys/CButtonKeyView.h"
#include "tests/runtime_keys/CKeyHandlerTestFixture.h"
#include "tests/support/CCapturingTxThread.h"
#include "tests/support/CTempDir.h"

namespace {

constexpr uint16_t kTypeSelect = 47;
constexpr uint16_t kTypeSimulSelect = 53;
constexpr uint16_t kTypeSelectGroup = 48;
constexpr uint8_t kOpcodeSelect = 0x48;
constexpr uint8_t kOpcodeLevel = 0x51;

// A key's handler over its own function data, registered as the program
// does after creating it.
template <class H>
struct CBound {
    explicit CBound(std::unique_ptr<CData> function) : data(std::move(function)) {
        // The handler gets a raw pointer to data it does not own, and it is set before
        // registration and initialisation so that both find the function in place.
        handler.m_pFunctionData = data.get();
        handler.RegisterHandler();
        handler.InitHandler();
    }
    // Declared before the handler, so it is destroyed after it; swapping the two members would
    // leave the handler's destructor with a dangling pointer.
    std::unique_ptr<CData> data;
    H handler;
};

// A press (1) or release (0) as the key view hands it on: refused presses
// do not reach OnKey.
int Key(CKeyPressHndlr& handler, int event) {
    // The result tells the tests whether the press took effect: 1 when the channel was selected, 0
    // when a limit or a busy channel refused it.
    return RunKeyPressFlow(handler, event, nullptr);
}

// Opcode and payload of a captured packet.
std::vector<uint8_t> Command(const std::vector<uint8_t>& packet) {
    // Bytes 0 to 3 are addresses, byte 4 the opcode, bytes 5 and 6 the length, and the payload
    // follows. Copying starts at the low length byte only to leave room for the opcode that
    // overwrites it: 00 34 00 34 51 00 04 00 12 0F 01 becomes 51 00 12 0F 01. The packet must have
    // at least 7 bytes.
    std::vector<uint8_t> command(packet.begin() + 6, packet.end());
    command.front() = packet[4];
    return command;
}

class ChannelSelectionTest : public CKeyHandlerTest {
protected:
    // Reset on both sides, because a mode or a handler pointer left in the shared selection by one
    // test would change what the first press of the next one does.
    ChannelSelectionTest() { ResetSelectionState(); }
    ~ChannelSelectionTest() override { ResetSelectionState(); }

    // TRCs in cage 1, slots 1 to n (0x11 ...), and the own PIC 0x34.
    void BuildTrcs(int n) {
        for (int i = 1; i <= n; ++i) {
            // The card's address is 16 * cage + slot, so slot 5 of cage 1 is found again as
            // Card(0x15).
            AddCard<CTrcInfo>("Ch" + std::to_string(i), 1, static_cast<uint16_t>(i));
        }
        AddCard<CPicInfo>("Console", 3, 4);
        Build();
    }
    std::unique_ptr<CBound<CSelectHndlr>> SelectKey(uint16_t slot) {
        // Built on the heap because the handler registers its own address: the owner can be moved
        // into a vector or reset in mid-test without the handler itself moving.
        return std::make_unique<CBound<CSelectHndlr>>(Function(kTypeSelect, BIND_TRC, 1, slot));
    }
    std::vector<CKeyPressHndlr*> Selected() {
        // A copy in selection order. The comparisons check that order too, and a copy taken
        // earlier can be held against a later one.
        std::vector<CKeyPressHndlr*> list;
        for (int i = 0; i < SelectionCount(); ++i) {
            list.push_back(SelectionEntry(i));
        }
        return list;
    }
    std::vector<std::vector<uint8_t>> Commands() {
        std::vector<std::vector<uint8_t>> commands;
        for (const auto& packet : m_tx.m_packets) {
            commands.push_back(Command(packet));
        }
        return commands;
    }

    CCapturingTxThread m_tx;
};

TEST_F(ChannelSelectionTest, SingleSelectMovesTheSelectionWithItsCommands) {
    BuildTrcs(5);
    // A volume of 9 differs from the level 15 of a selected channel, so the unselect command shows
    // whether the channel's own volume was brought back.
    SetChannelVolumeLevel(0x09, Card(0x15), 0);
    auto first = SelectKey(5);
    auto second = SelectKey(2);
    ASSERT_EQ(Key(first->handler, 1), 1);
    EXPECT_EQ(Selected(), (std::vector<CKeyPressHndlr*>{&first->handler}));
    // Drops what the first press sent, so that the list below holds only the change from one
    // channel to the other.
    m_tx.m_packets.clear();

    ASSERT_EQ(Key(second->handler, 1), 1);
    // The first channel is unselected (level back to its volume, select
    // off), then the new one selected (select on, level 15 and selected).
    EXPECT_EQ(Commands(), (std::vector<std::vector<uint8_t>>{{kOpcodeLevel, 0x00, 0x15, 0x09, 0x00},
                                                             {kOpcodeSelect, 0x00, 0x15, 0x00},
                                                             {kOpcodeSelect, 0x00, 0x12, 0x02},
                                                             {kOpcodeLevel, 0x00, 0x12, 0x0F, 0x01}}));
    // Stops the test here if nothing was sent, since back() on an empty vector is undefined.
    ASSERT_FALSE(m_tx.m_packets.empty());
    // The same level command with its header: both address words are the own PIC 0x34, and the
    // length 0x0004 covers the channel address 0x0012, the level and the selected flag.
    EXPECT_EQ(m_tx.m_packets.back(),
              (std::vector<uint8_t>{0x00, 0x34, 0x00, 0x34, 0x51, 0x00, 0x04, 0x00, 0x12, 0x0F, 0x01}));
    EXPECT_EQ(Selected(), (std::vector<CKeyPressHndlr*>{&second->handler}));
    EXPECT_EQ(GetChannelSelectState(Card(0x15), 0), 0);
    EXPECT_EQ(GetChannelSelectState(Card(0x12), 0), 1);

    // In single select the release of the selected key keeps the channel.
    m_tx.m_packets.clear();
    Key(second->handler, 0);
    EXPECT_TRUE(m_tx.m_packets.empty());
    EXPECT_EQ(Selected(), (std::vector<CKeyPressHndlr*>{&second->handler}));
}

TEST_F(ChannelSelectionTest, SimultaneousSelectStopsAtEightAndRestoresTheSingleChannel) {
    BuildTrcs(9);
    std::vector<std::unique_ptr<CBound<CSelectHndlr>>> keys;
    // Slot n ends up at index n - 1, so keys[8] is the key of slot 9, channel 0x19.
    for (uint16_t slot = 1; slot <= 9; ++slot) {
        keys.push_back(SelectKey(slot));
    }
    CBound<CSimulSelectHndlr> simul(Function(kTypeSimulSelect, BIND_NOT_BOUND));
    Key(keys[8]->handler, 1);  // the single channel before simultaneous select

    // Switching simultaneous select on takes the single channel out of the selection but remembers
    // its key, which is what switching off restores at the end.
    Key(simul.handler, 1);
    EXPECT_EQ(SimulSelectMode(), 1);
    EXPECT_EQ(LastSingleSelection(), &keys[8]->handler);
    EXPECT_TRUE(Selected().empty());
    m_tx.m_packets.clear();
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(Key(keys[i]->handler, 1), 1) << i;
    }
    EXPECT_EQ(SelectionCount(), 8);
    // The select flags carry simultaneous select (bit 0) beside select.
    EXPECT_EQ(Commands()[0], (std::vector<uint8_t>{kOpcodeSelect, 0x00, 0x11, 0x03}));
    EXPECT_TRUE(m_messages.m_codes.empty());

    // The ninth key is refused with message 23 and result 0. Neither the list nor the state of its
    // channel changes.
    EXPECT_EQ(Key(keys[8]->handler, 1), 0);
    EXPECT_EQ(m_messages.m_codes, (std::vector<int>{23}));
    EXPECT_EQ(SelectionCount(), 8);
    EXPECT_EQ(GetChannelSelectState(Card(0x19), 0), 0);
    // Releasing a selected key still works at the limit.
    EXPECT_EQ(Key(keys[0]->handler, 0), 1);
    EXPECT_EQ(SelectionCount(), 7);

    // Seven channels are still selected here. Switching off drops them and brings back slot 9, the
    // channel remembered before the mode began, although its press was refused in between.
    Key(simul.handler, 0);
    EXPECT_EQ(SimulSelectMode(), 0);
    EXPECT_EQ(Selected(), (std::vector<CKeyPressHndlr*>{&keys[8]->handler}));
    for (uint16_t slot = 1; slot <= 8; ++slot) {
        EXPECT_EQ(GetChannelSelectState(Card(0x10 | slot), 0), 0) << slot;
    }
    EXPECT_EQ(GetChannelSelectState(Card(0x19), 0), 1);
}

TEST_F(ChannelSelectionTest, DestroyedKeysLeaveTheSelection) {
    BuildTrcs(2);
    auto first = SelectKey(1);
    CBound<CSimulSelectHndlr> simul(Function(kTypeSimulSelect, BIND_NOT_BOUND));
    // The first key is selected before the mode goes on, so it becomes the remembered single key,
    // while the second is selected within the mode. Destroying them in turn covers both places
    // that hold a handler pointer.
    Key(first->handler, 1);
    Key(simul.handler, 1);
    auto second = SelectKey(2);
    Key(second->handler, 1);
    EXPECT_EQ(LastSingleSelection(), &first->handler);
    first.reset();
    EXPECT_EQ(LastSingleSelection(), nullptr);
    second.reset();
    EXPECT_TRUE(Selected().empty());
    // Switching off with nothing to restore selects nothing.
    Key(simul.handler, 0);
    EXPECT_TRUE(Selected().empty());
}

TEST_F(ChannelSelectionTest, LocalBusyListRefusesASecondChannel) {
    BuildTrcs(2);
    // Lists channel 0x12 as locally busy against 0x11: once 0x11 is selected, a press for 0x12 is
    // refused with message 520.
    ThePositionRuntime().LocalBusyMap().Add(CPositionState::MakeChannelKey(Card(0x11), 0, 0),
                                            ChannelKeyItem(CPositionState::MakeChannelKey(Card(0x12), 0, 0)));
    // Single select would replace the first channel with the second, so the two could never meet
    // in the selection.
    SetSimulSelectMode(1);
    auto first = SelectKey(1);
    auto second = SelectKey(2);
    EXPECT_EQ(Key(first->handler, 1), 1);
    EXPECT_EQ(Key(second->handler, 1), 0);
    EXPECT_EQ(m_messages.m_codes, (std::vector<int>{520}));
    EXPECT_EQ(SelectionCount(), 1);
}

TEST_F(ChannelSelectionTest, ControlSocketDeselectsEverything) {
    BuildTrcs(2);
    SetSimulSelectMode(1);
    auto first = SelectKey(1);
    auto second = SelectKey(2);
    Key(first->handler, 1);
    Key(second->handler, 1);
    std::vector<std::string> events;
    // The sink holds a reference to the local vector and is therefore taken out again before the
    // test ends. The name arrives as a view and is copied into a string of its own.
    SetSelectEventSink([&events](std::string_view name, int selected, int simul) {
        events.push_back(std::string(name) + ":" + std::to_string(selected) + ":" + std::to_string(simul));
    });
    CSelectionControlHost hooks;
    // Goes through the base interface, as a caller that knows only CUdpControlHost would.
    static_cast<CUdpControlHost&>(hooks).DeselectAll();
    SetSelectEventSink(nullptr);
    EXPECT_TRUE(Selected().empty());
    // One event for each channel in selection order, with selected 0 and simul 1: simultaneous
    // select is still on while the channels are dropped.
    EXPECT_EQ(events, (std::vector<std::string>{"Ch1:0:1", "Ch2:0:1"}));
    EXPECT_EQ(GetChannelSelectState(Card(0x11), 0), 0);
    EXPECT_EQ(GetChannelSelectState(Card(0x12), 0), 0);
}

// A Select Group key on a screen, with its caption.
struct CGroupKey {
    // The caption is more than a label: the handler is registered under it, and the stored group
    // uses it as its key in SelectGroupMap.
    explicit CGroupKey(const std::string& caption)
        : function(std::make_unique<CButtonKeyView>(
              std::make_unique<CData>(kTypeSelectGroup, nullptr, 0xFFFF), 0, caption)) {
        function.InstallHandler(std::make_unique<CSelectGroupHndlr>());
    }
    // The dereference relies on the constructor having installed a CSelectGroupHndlr; with a
    // handler of another type the cast would give null.
    CSelectGroupHndlr& Handler() { return *dynamic_cast<CSelectGroupHndlr*>(function.GetHandler()); }
    CRtFunction function;
};

TEST_F(ChannelSelectionTest, SelectGroupStoresSavesAndRecalls) {
    BuildTrcs(3);
    CTempDir folder;
    m_frame.m_groupFolder = folder.Path();
    // The group map is shared by the tests, so it is emptied at the start and again at the end.
    SelectGroupMap().RemoveAll();
    auto one = SelectKey(1);
    auto three = SelectKey(3);
    auto two = SelectKey(2);
    CGroupKey group("North");
    EXPECT_EQ(NamedMacroRegistry().Find("North"), &group.Handler());
    SetSimulSelectMode(1);
    // Slot 3 is pressed before slot 1, so selection order differs from address order and the
    // stored entries must read 0x13, 0x11.
    Key(three->handler, 1);
    Key(one->handler, 1);
    group.Handler().OnLongPress();

    // The file holds the group in selection order; read back it recalls
    // the same channels in simultaneous select, the rest unselected.
    SelectGroupMap().RemoveAll();
    ASSERT_EQ(LoadMacroFile(MacroFiles()[1], folder.Path()), 1);
    const auto* stored = dynamic_cast<const CSelObArray*>(SelectGroupMap().Lookup("North"));
    ASSERT_NE(stored, nullptr);
    ASSERT_EQ(stored->m_entries.size(), 2U);
    EXPECT_EQ(stored->m_entries[0]->m_wChannelAddress, 0x13);
    EXPECT_EQ(stored->m_entries[1]->m_wChannelAddress, 0x11);
    EXPECT_EQ(stored->m_entries[0]->m_nCardType, kCardTypeTrc);

    DeselectAll();
    SetSimulSelectMode(0);
    // Starts the recall from single select with a channel outside the group. The recall has to
    // switch the mode on, remember this key as the last single one and unselect its channel 0x12.
    Key(two->handler, 1);
    group.Handler().OnShortPress(nullptr, 0, nullptr, 1);
    EXPECT_EQ(SimulSelectMode(), 1);
    EXPECT_EQ(LastSingleSelection(), &two->handler);
    EXPECT_EQ(Selected(), (std::vector<CKeyPressHndlr*>{&three->handler, &one->handler}));
    EXPECT_EQ(GetChannelSelectState(Card(0x12), 0), 0);

    // A long press with nothing selected forgets the group, but the file
    // keeps it.
    DeselectAll();
    group.Handler().OnLongPress();
    EXPECT_EQ(SelectGroupMap().Lookup("North"), nullptr);
    SelectGroupMap().RemoveAll();
    ASSERT_EQ(LoadMacroFile(MacroFiles()[1], folder.Path()), 1);
    EXPECT_NE(SelectGroupMap().Lookup("North"), nullptr);
    SelectGroupMap().RemoveAll();
}

// A recalled group commands its stored frequency on a channel that changes
// frequency through its card; a stored frequency the channel does not have
// (a damaged file, a channel reconfigured since) is left alone.
TEST_F(ChannelSelectionTest, SelectGroupRecallCommandsOnlyAFrequencyTheChannelHas) {
    auto* config = AddCard<CTrcInfo>("Ch1", 1, 1);
    // Three frequencies are numbered 0 to 2. Of the stored values below, 2 is the highest that
    // fits, 3 the first beyond the range and 200 far outside it.
    config->m_nMaxFrequencies = 3;
    config->m_nLocalFreqChange = 0;
    AddCard<CPicInfo>("Console", 3, 4);
    Build();
    auto* trc = dynamic_cast<CRtTrcInfo*>(Card(0x11));
    ASSERT_NE(trc, nullptr);
    auto key = SelectKey(1);
    CGroupKey group("Freq");
    const struct {
        uint8_t stored;
        std::vector<std::vector<uint8_t>> commands;  // frequency commands sent
        int frequency;                               // afterwards
    } cases[] = {{2, {{0x42, 2}}, 2}, {3, {}, 0}, {200, {}, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.stored));
        // Each case starts from frequency 0. Without this the 2 set by the first case would still
        // stand when the refused values are checked.
        trc->SetFrequency(0);
        auto stored = std::make_unique<CSelObArray>();
        auto info = std::make_unique<CSelectGroupInfo>();
        info->m_wChannelAddress = 0x11;
        info->m_nCardType = kCardTypeTrc;
        info->m_byFrequency = c.stored;
        stored->m_entries.push_back(std::move(info));
        SelectGroupMap().SetAt("Freq", std::move(stored));
        m_tx.m_packets.clear();
        group.Handler().OnShortPress(nullptr, 0, nullptr, 1);
        std::vector<std::vector<uint8_t>> commands;
        for (const auto& packet : m_tx.m_packets) {
            // A recall sends select and level commands as well, so only packets with opcode 0x42
            // are kept for the comparison.
            if (packet[4] == 0x42) {
                commands.push_back(Command(packet));
            }
        }
        EXPECT_EQ(commands, c.commands);
        EXPECT_EQ(trc->GetFrequency(), c.frequency);
        // The channel is selected in all three cases: an unusable frequency costs the frequency
        // command, not the selection.
        EXPECT_EQ(Selected(), (std::vector<CKeyPressHndlr*>{&key->handler}));
    }
    SelectGroupMap().RemoveAll();
}

TEST_F(ChannelSelectionTest, OldGroupFormRecallsInSingleSelectAndSkipsBadAddresses) {
    AddCard<CTrcInfo>("Ch1", 1, 1);
    AddCard<CTriInfo>("Rx", 1, 8);
    AddCard<CPicInfo>("Console", 3, 4);
    Build();
    auto trc = SelectKey(1);
    // The receiver number sits above the card address, so receiver 2 of the TRI at 0x18 is 0x218
    // in the group's address list.
    CBound<CSelectHndlr> receiver(Function(kTypeSelect, BIND_TRI, 1, 8, 2));
    // Gives the bare address 0x18 a key of its own, so a group that lists 0x18 is skipped for
    // lacking a receiver and not because no key is there.
    CBound<CSelectHndlr> wholeTri(Function(kTypeSelect, BIND_TRI, 1, 8, 0));
    CGroupKey group("Old");
    struct Case {
        const char* what;
        std::vector<uint16_t> addresses;
        int simul;
        std::vector<CKeyPressHndlr*> selected;
    };
    // The value 0xFFFF does not count as a channel: 0x11 with 0xFFFF is recalled in single select,
    // 0x11 with 0x218 in simultaneous select. Nothing is built at slot 15, so 0x1F stands for a
    // card that is gone.
    const std::vector<Case> cases = {
        {"one TRC: single select", {0x11, 0xFFFF}, 0, {&trc->handler}},
        {"TRC and receiver 2", {0x11, 0x218}, 1, {&trc->handler, &receiver.handler}},
        {"a TRI without receiver is skipped", {0x18, 0x11}, 1, {&trc->handler}},
        {"a card that is gone is skipped", {0x1F, 0x11}, 1, {&trc->handler}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The old form keeps plain addresses in a CSelectGroupItem, where the new one holds a
        // CSelectGroupInfo for each channel. Both go into the same map, and the same short press
        // recalls them.
        auto item = std::make_unique<CSelectGroupItem>();
        item->m_addresses = c.addresses;
        SelectGroupMap().SetAt("Old", std::move(item));
        DeselectAll();
        group.Handler().OnShortPress(nullptr, 0, nullptr, 1);
        EXPECT_EQ(SimulSelectMode(), c.simul);
        EXPECT_EQ(Selected(), c.selected);
    }
    SelectGroupMap().RemoveAll();
}

TEST_F(ChannelSelectionTest, TheFactoryMakesTheSelectionKeysByType) {
    const struct {
        uint16_t type;
        const char* name;
    } cases[] = {
        {47, "CSelectHndlr"}, {48, "CSelectGroupHndlr"}, {53, "CSimulSelectHndlr"}, {60, "CUnselectHndlr"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The factory returns the base type, so the runtime class name is what shows which handler
        // was made.
        std::unique_ptr<CKeyPressHndlr> handler = NewHandlerOfType(c.type);
        ASSERT_NE(handler, nullptr);
        EXPECT_STREQ(handler->GetRuntimeClass()->m_lpszClassName, c.name);
    }
}

TEST_F(ChannelSelectionTest, ChannelCellControlSelectsTheCellsPressedNext) {
    BuildTrcs(3);
    // A cell carries a plain CKeyPressHndlr that selects nothing by itself; the selection below
    // comes from the control key, which is handed the cell through OnOtherKey.
    auto cell = [](uint16_t slot) {
        auto function = std::make_unique<CRtFunction>(
            std::make_unique<CButtonKeyView>(Function(14, BIND_TRC, 1, slot), 0, "Cell"));
        function->InstallHandler(std::make_unique<CKeyPressHndlr>());
        return function;
    };
    auto cell1 = cell(1);
    auto cell2 = cell(2);
    auto cell3 = cell(3);
    CBound<CSelectHndlr> control(Function(kTypeSelect, BIND_CHANNEL_CELL_CONTROL));

    // Simultaneous select: the mode stays for further cells; a selected
    // cell pressed again is unselected.
    SetSimulSelectMode(true);
    // Result 1 means the control key has dealt with the other key's press, 0 that it leaves the
    // event alone.
    EXPECT_EQ(control.handler.OnOtherKey(cell1.get(), 1, nullptr, 0), 1);
    EXPECT_EQ(control.handler.OnOtherKey(cell2.get(), 1, nullptr, 0), 1);
    EXPECT_EQ(Selected(), (std::vector<CKeyPressHndlr*>{cell1->GetHandler(), cell2->GetHandler()}));
    EXPECT_EQ(control.handler.OnOtherKey(cell1.get(), 1, nullptr, 0), 1);
    EXPECT_EQ(Selected(), (std::vector<CKeyPressHndlr*>{cell2->GetHandler()}));
    EXPECT_EQ(GetChannelSelectState(Card(0x11), 0), 0);
    // Releases and pointer moves of other keys pass through.
    EXPECT_EQ(control.handler.OnOtherKey(cell3.get(), 0, nullptr, 0), 0);
    EXPECT_EQ(control.handler.OnOtherKey(cell3.get(), 3, nullptr, 0), 0);

    // Single select: the cell replaces the selection and the mode ends.
    SetSimulSelectMode(false);
    SetPendingModeFunction(control.handler.GetRtFunction());
    // Cell 2 is still selected from the simultaneous part, so this press must both drop channel
    // 0x12 and select cell 3.
    EXPECT_EQ(control.handler.OnOtherKey(cell3.get(), 1, nullptr, 0), 1);
    EXPECT_EQ(Selected(), (std::vector<CKeyPressHndlr*>{cell3->GetHandler()}));
    EXPECT_EQ(GetChannelSelectState(Card(0x12), 0), 0);
    EXPECT_EQ(GetPendingModeFunction(), nullptr);
}

TEST_F(ChannelSelectionTest, SimulSelectDrivesThePendingModeOfCellControlSelectKeys) {
    BuildTrcs(1);
    auto key = [](uint16_t kind) {
        auto function = std::make_unique<CRtFunction>(
            std::make_unique<CButtonKeyView>(Function(kTypeSelect, kind), 1, "Select"));
        function->CreateHandler(0);
        return function;
    };
    auto control = key(BIND_CHANNEL_CELL_CONTROL);
    auto plain = key(BIND_TRC);
    auto other = key(BIND_CHANNEL_CELL_CONTROL);
    // Packs the sender's function type into the high word and the on/off state into the low word:
    // 53 << 16 | 1 is 0x350001.
    const auto simul = [](int on) { return static_cast<intptr_t>(kTypeSimulSelect << 16 | on); };
    // Stands in as the sender. It has to be a handler other than the receiver, because a key
    // ignores its own announcement, as the last step shows.
    CSimulSelectHndlr source;

    control->GetHandler()->OnNotify(kTypeSelect, BIND_CHANNEL_CELL_CONTROL, simul(1), &source);
    EXPECT_EQ(GetPendingModeFunction(), control.get());
    EXPECT_EQ(control->GetKeyView()->GetState(), 1);
    // Only the keys bound to "channel cell control" hear it.
    plain->GetHandler()->OnNotify(kTypeSelect, BIND_CHANNEL_CELL_CONTROL, simul(1), &source);
    EXPECT_EQ(plain->GetKeyView()->GetState(), 0);
    // A second such key lights but leaves the mode where it is.
    other->GetHandler()->OnNotify(kTypeSelect, BIND_CHANNEL_CELL_CONTROL, simul(1), &source);
    EXPECT_EQ(other->GetKeyView()->GetState(), 1);
    EXPECT_EQ(GetPendingModeFunction(), control.get());
    // Off: each key goes dark; only the key holding the mode gives it up.
    other->GetHandler()->OnNotify(kTypeSelect, BIND_CHANNEL_CELL_CONTROL, simul(0), &source);
    EXPECT_EQ(GetPendingModeFunction(), control.get());
    control->GetHandler()->OnNotify(kTypeSelect, BIND_CHANNEL_CELL_CONTROL, simul(0), &source);
    EXPECT_EQ(GetPendingModeFunction(), nullptr);
    EXPECT_EQ(control->GetKeyView()->GetState(), 0);
    EXPECT_EQ(other->GetKeyView()->GetState(), 0);
    // Its own announcement changes nothing.
    control->GetHandler()->OnNotify(kTypeSelect, BIND_CHANNEL_CELL_CONTROL, simul(1), control->GetHandler());
    EXPECT_EQ(GetPendingModeFunction(), nullptr);
}

TEST_F(ChannelSelectionTest, ATemporarySelectorLeavesTheOtherKeysEntriesAlone) {
    BuildTrcs(1);
    auto selected = SelectKey(1);
    auto noCard = SelectKey(9);  // a key whose card is missing
    Key(selected->handler, 1);
    // Entered directly, without a press, since there is no card at slot 9 for a selection to work
    // on. The list now has one entry with a channel and one without.
    AddToSelection(&noCard->handler);
    const std::vector<CKeyPressHndlr*> before = Selected();
    ASSERT_EQ(before.size(), 2U);
    SetLastSingleSelection(&selected->handler);
    {
        // The inner block ends the selector's life before the checks. Neither selecting an already
        // selected channel on behalf of its key nor destroying the selector may remove or reorder
        // the two entries, or clear the last single key.
        CSelectHndlr selector;
        selector.SelectFromHandler(&selected->handler, Card(0x11), 0, 1);
    }
    EXPECT_EQ(Selected(), before);
    EXPECT_EQ(LastSingleSelection(), &selected->handler);
    ResetSelectionState();
}

}  // namespace
