/*
 * Presses voter cell and voter control keys on a small configured system and checks what follows:
 * the control bytes held by the TRC, the packets sent to it and the looks the keys paint. Cell
 * builds a key, Press runs it through the key press flow, and Control reads the two bytes back
 * from the card. Status reports and the follow-up presses of a control key are handed straight to
 * the handler. Interlocked cells share lists reached through static functions of CVoterCellHndlr,
 * so the lifetime of each key matters to the other cells.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "model/cards/CTrcInfo.h"
#include "model/functions/CVoterCell.h"
#include "model/functions/CVoterControl.h"
#include "runtime/core/cards/CRtTrcInfo.h"
#include "runtime/keys/core/CRtFunction.h"
#include "runtime/keys/core/KeyPressFlow.h"
#include "runtime/keys/core/PendingModeFunction.h"
#include "runtime/keys/voting/CVoterCellHndlr.h"
#include "runtime/keys/voting/CVoterControlHndlr.h"
#include "tests/runtime_keys/CKeyHandlerTestFixture.h"
#include "tests/support/CCapturingTxThread.h"
#include "tests/support/CTestKeyView.h"

namespace {

using Bytes = std::vector<uint8_t>;

// The card index holds the cage in the high four bits and the slot in the low four. The TRC at 4/5
// is therefore 0x45, and the console at 3/4 is 0x34, the sender in the expected packets.
constexpr int kChannel = 0x45;

class VoterKeysTest : public CKeyHandlerTest {
protected:
    VoterKeysTest() {
        AddCard<CPicInfo>("Console", 3, 4);
        AddCard<CTrcInfo>("Fire", 4, 5);
        Build();
    }

    // A Voter Cell key on the TRC at 4/5 (or another slot).
    std::unique_ptr<CRtFunction> Cell(uint16_t port, uint16_t action, const std::string& interlock = "",
                                      uint16_t slot = 5) {
        // The fields are filled before the view takes ownership of the data, and CreateHandler
        // comes last so that the handler finds port, action and interlock text in place.
        auto data = std::make_unique<CVoterCell>();
        data->m_wBindingKind = BIND_TRC;
        data->m_card.m_wCage = 4;
        data->m_card.m_wSlot = slot;
        data->m_wIoPort = port;
        data->m_wVoterType = action;
        data->m_strInterlockCode = interlock;
        auto key = std::make_unique<CRtFunction>(std::make_unique<CTestKeyView>(std::move(data), 2));
        key->CreateHandler(0);
        return key;
    }
    static CVoterCellHndlr* Handler(const CRtFunction& key) {
        return dynamic_cast<CVoterCellHndlr*>(key.GetHandler());
    }
    static CTestKeyView* View(const CRtFunction& key) {
        return dynamic_cast<CTestKeyView*>(key.GetKeyView());
    }
    // The up look's text and face colours.
    static std::pair<int, int> Colours(const CRtFunction& key) {
        // The first number of the attribute key picks the look, 0 being up; 13 is the text colour
        // and 14 the face colour.
        return {View(key)->m_attributes[{0, 13}], View(key)->m_attributes[{0, 14}]};
    }
    // Goes through the whole press flow rather than the handler's OnKey, so a refusal shows up as
    // result 0 together with its message code.
    static int Press(CRtFunction& key) { return RunKeyPressFlow(key, 1, nullptr); }
    // Returns a reference into the live card, so bits a test sets here are the ones the keys work
    // on. The card at 0x45 must be a TRC.
    CVoterState& Voter() { return dynamic_cast<CRtTrcInfo*>(Card(kChannel))->GetVoterState(); }
    std::pair<uint8_t, uint8_t> Control() {
        uint8_t disabled = 0;
        uint8_t selected = 0;
        Voter().GetVoterControl(disabled, selected);
        return {disabled, selected};
    }

    // Exists before the constructor body runs Build and is destroyed before the base fixture.
    CCapturingTxThread m_tx;
};

TEST_F(VoterKeysTest, EachActionSetsTheCardsControlBytesAndSendsThem) {
    auto select = Cell(2, CVoterCellHndlr::kSelect);
    auto disable = Cell(2, CVoterCellHndlr::kDisable);
    auto normal = Cell(2, CVoterCellHndlr::kNormal);
    // Input 0 is disabled and input 4 selected beforehand, to show that a press on port 2 changes
    // bit 2 (0x04) alone. Select gives 0x10 | 0x04 = 0x14, disable moves the bit to the other byte
    // (0x01 | 0x04 = 0x05), and normal clears it from both.
    Voter().SetVoterControl(0x01, 0x10);

    ASSERT_EQ(Press(*select), 1);
    EXPECT_EQ(Control(), (std::pair<uint8_t, uint8_t>{0x01, 0x14}));
    EXPECT_EQ(Handler(*select)->GetVoterCellState(), CVoterCellHndlr::kCellSelected);
    ASSERT_EQ(Press(*disable), 1);
    EXPECT_EQ(Control(), (std::pair<uint8_t, uint8_t>{0x05, 0x10}));
    // The select key was not pressed here, yet its handler must follow a change made through
    // another key of the same port.
    EXPECT_EQ(Handler(*select)->GetVoterCellState(), CVoterCellHndlr::kCellDisabled);
    ASSERT_EQ(Press(*normal), 1);
    EXPECT_EQ(Control(), (std::pair<uint8_t, uint8_t>{0x01, 0x10}));
    EXPECT_EQ(Handler(*select)->GetVoterCellState(), CVoterCellHndlr::kCellNormal);
    // Opcode 87 to the card, two bytes: disabled inputs, selected inputs.
    EXPECT_EQ(m_tx.m_packets, (std::vector<Bytes>{{0x00, 0x45, 0x00, 0x34, 87, 0x00, 0x02, 0x01, 0x14},
                                                  {0x00, 0x45, 0x00, 0x34, 87, 0x00, 0x02, 0x05, 0x10},
                                                  {0x00, 0x45, 0x00, 0x34, 87, 0x00, 0x02, 0x01, 0x10}}));
    // A release does nothing.
    EXPECT_EQ(select->GetHandler()->OnKey(select->GetKeyView(), 0, nullptr, 1), 1);
    EXPECT_EQ(m_tx.m_packets.size(), 3U);
}

TEST_F(VoterKeysTest, ACellWithoutAVoterCardIsRefusedWithMessage2) {
    // Slot 9 has no card, so the flow has to stop before a packet is built.
    auto cell = Cell(1, CVoterCellHndlr::kSelect, "", 9);
    EXPECT_EQ(Press(*cell), 0);
    EXPECT_EQ(m_messages.m_codes, (std::vector<int>{2}));
    // Calling ApplyAction directly bypasses the refusal. The handler still takes on the new state,
    // but with no card to address it sends nothing.
    Handler(*cell)->ApplyAction(CVoterCellHndlr::kDisable);
    EXPECT_TRUE(m_tx.m_packets.empty());
    EXPECT_EQ(Handler(*cell)->GetVoterCellState(), CVoterCellHndlr::kCellDisabled);
}

TEST_F(VoterKeysTest, SelectingAnInterlockedCellReturnsTheOthersToNormal) {
    auto first = Cell(1, CVoterCellHndlr::kSelect, "5");
    auto second = Cell(2, CVoterCellHndlr::kSelect, "5");
    auto apart = Cell(3, CVoterCellHndlr::kSelect);
    Press(*apart);
    Press(*first);
    // Port 3 gives 0x08 and port 1 gives 0x02. The cell on port 3 is in no interlock list, so
    // selecting port 1 leaves it alone.
    EXPECT_EQ(Control().second, 0x0A);
    m_tx.m_packets.clear();
    const int paintsBefore = View(*first)->m_nLooksPrepared;

    Press(*second);
    // Port 1 loses 0x02 and port 2 gains 0x04, while the separate port 3 keeps 0x08, which makes
    // 0x0C.
    EXPECT_EQ(Control(), (std::pair<uint8_t, uint8_t>{0x00, 0x0C}));
    // Every cell of the list sends its bits and shows its state.
    EXPECT_EQ(m_tx.m_packets.size(), 2U);
    EXPECT_EQ(View(*first)->m_nLooksPrepared, paintsBefore + 1);

    // A disabled interlocked port is not selected, and nothing is sent.
    m_tx.m_packets.clear();
    // Input 1 is now disabled while 2 and 3 are selected. The refused selection must also leave
    // port 2 selected: returning the others to normal first would lose it.
    Voter().SetVoterControl(0x02, 0x0C);
    Press(*first);
    EXPECT_EQ(Control(), (std::pair<uint8_t, uint8_t>{0x02, 0x0C}));
    EXPECT_TRUE(m_tx.m_packets.empty());
}

TEST_F(VoterKeysTest, DestroyingACellLeavesTheOthersInterlocked) {
    auto first = Cell(1, CVoterCellHndlr::kSelect, "7");
    auto second = Cell(2, CVoterCellHndlr::kSelect, "7");
    auto third = Cell(3, CVoterCellHndlr::kSelect, "7");
    second.reset();
    // The list holds plain handler pointers in order of creation. A destroyed cell has to take
    // itself out, or the next selection would reach a dead handler.
    EXPECT_EQ(CVoterCellHndlr::InterlockList(7),
              (std::vector<CVoterCellHndlr*>{Handler(*first), Handler(*third)}));
    Press(*first);
    Press(*third);
    // The press on port 3 clears bit 1 set by the press before it, so the two survivors are still
    // linked.
    EXPECT_EQ(Control().second, 0x08);
    first.reset();
    third.reset();
    // When its last cell goes, the list itself goes too, so the count returns to zero.
    EXPECT_EQ(CVoterCellHndlr::InterlockListCount(), 0U);
}

TEST_F(VoterKeysTest, TheInterlockTextIsADecimalNumberUpTo65535) {
    const std::pair<const char*, uint16_t> cases[] = {
        {"5", 5},
        {" 12", 12},
        {"+3", 3},
        {"42abc", 42},
        {"65535", 65535},
        {"65536", 0},
        {"99999999999999999999", 0},
        {"-1", 0},
        {"abc", 0},
        {"", 0},
        {"-", 0},
        {"0", 0},
    };
    // Leading blanks and a plus sign are accepted and reading stops at the first character that is
    // no digit, so "42abc" gives 42. Values above 65535 become 0 instead of wrapping or being
    // capped.
    for (const auto& [text, code] : cases) {
        EXPECT_EQ(CVoterCellHndlr::ParseInterlockCode(text), code) << '"' << text << '"';
    }
    auto cell = Cell(1, CVoterCellHndlr::kSelect, "70000");
    EXPECT_EQ(Handler(*cell)->GetInterlockCode(), 0);
    // Code 0 means no interlock: a cell whose number is out of range joins no list, and none is
    // created for it.
    EXPECT_EQ(CVoterCellHndlr::InterlockListCount(), 0U);
}

TEST_F(VoterKeysTest, AVoterReportRepaintsOnlyTheKeysOfItsPort) {
    auto port3 = Cell(3, CVoterCellHndlr::kSelect);
    auto port4 = Cell(4, CVoterCellHndlr::kSelect);
    // Input 3 disabled: red text on white.
    Voter().SetVoterControl(0x08, 0x00);
    // The report carries the port in the upper 16 bits and the channel in the lower 16. Both keys
    // receive the same report and must compare the port themselves.
    port3->GetHandler()->OnStatus(62, 0, 3 << 16 | kChannel, nullptr);
    port4->GetHandler()->OnStatus(62, 0, 3 << 16 | kChannel, nullptr);
    EXPECT_EQ(Colours(*port3), (std::pair<int, int>{0x0000FF, 0xFFFFFF}));
    EXPECT_EQ(View(*port4)->m_nLooksPrepared, 0);
    // A refresh without a card, or a failed card, shows red.
    port4->GetHandler()->OnStatus(62, 2, 0, nullptr);
    EXPECT_EQ(Colours(*port4), (std::pair<int, int>{0xFFFFFF, 0x0000FF}));
}

TEST_F(VoterKeysTest, EachInputStateHasItsColours) {
    // Colours are written blue, green, red from the high byte down, so 0x0000FF is red and
    // 0x00FFFF yellow. State 6 gets the same pair as state 0.
    const std::pair<int, SVoterColours> cases[] = {
        {0, {0xFFFFFF, 0x808080}}, {1, {0x000000, 0x00FF00}}, {2, {0x000000, 0x00FFFF}},
        {3, {0xFFFFFF, 0x0000FF}}, {4, {0xFFFFFF, 0x000000}}, {5, {0x0000FF, 0xFFFFFF}},
        {6, {0xFFFFFF, 0x808080}},
    };
    for (const auto& [state, colours] : cases) {
        EXPECT_EQ(VoterStateColours(state).text, colours.text) << state;
        EXPECT_EQ(VoterStateColours(state).face, colours.face) << state;
    }
}

TEST_F(VoterKeysTest, AVoterControlGivesItsActionToTheNextVoterCell) {
    auto data = std::make_unique<CVoterControl>();
    data->m_wVoterType = CVoterCellHndlr::kDisable;
    CRtFunction control(std::make_unique<CTestKeyView>(std::move(data), 1));
    control.CreateHandler(0);
    // The cell's own action is select, so a disabled input afterwards proves that the control
    // key's action was used in its place.
    auto cell = Cell(6, CVoterCellHndlr::kSelect, "5");
    auto other = Cell(1, CVoterCellHndlr::kSelect, "5");
    CKeyPressHndlr* handler = control.GetHandler();
    ASSERT_NE(dynamic_cast<CVoterControlHndlr*>(handler), nullptr);

    int event = 1;
    ASSERT_EQ(handler->CanPress(event), 1);
    handler->OnKey(control.GetKeyView(), 1, nullptr, 1);
    // OnKey is called without the press flow, so the test sets the pressed state itself; otherwise
    // the later check for state 0 would prove nothing.
    View(control)->m_nState = 1;
    EXPECT_EQ(GetPendingModeFunction(), &control);
    EXPECT_EQ(handler->OnOtherKey(cell.get(), 3, nullptr, 0), 1);  // a drag changes nothing
    EXPECT_EQ(handler->OnOtherKey(cell.get(), 1, nullptr, 0), 1);
    // Port 6 is bit 0x40, in the disabled byte. The selected byte stays 0 because the cell's own
    // select did not run as well.
    EXPECT_EQ(Control(), (std::pair<uint8_t, uint8_t>{0x40, 0x00}));
    EXPECT_EQ(View(control)->GetState(), 0);
    EXPECT_EQ(GetPendingModeFunction(), nullptr);

    // Followed by a key that is no voter cell, it only ends the mode.
    handler->OnKey(control.GetKeyView(), 1, nullptr, 1);
    CRtFunction plain(std::make_unique<CTestKeyView>(Function(47, BIND_TRC, 4, 5)));
    plain.CreateHandler(0);
    m_tx.m_packets.clear();
    EXPECT_EQ(handler->OnOtherKey(&plain, 1, nullptr, 0), 1);
    EXPECT_EQ(GetPendingModeFunction(), nullptr);
    EXPECT_TRUE(m_tx.m_packets.empty());
    EXPECT_EQ(Control(), (std::pair<uint8_t, uint8_t>{0x40, 0x00}));
}

}  // namespace
