/*
 * Exercises how a key handler finds the card behind its function binding, decides whether a press
 * is allowed, and enters and leaves the handler registries. Each test adds its cards, calls Build,
 * wraps function data in a CBoundHandler and then questions the handler inside it. Cards, position
 * state, selection list and registries are reached through global accessors, so what one case sets
 * is still there for the next unless it is set again. Circuit addresses in the expectations hold
 * the receiver number in bits 8 to 11 and the card index, cage times 16 plus slot, in the low
 * byte.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "model/CCardArray.h"
#include "runtime/core/app/CPositionRuntime.h"
#include "runtime/core/cards/CRtTrcInfo.h"
#include "runtime/core/cards/CRtTriInfo.h"
#include "runtime/keys/core/CKeyPressHndlr.h"
#include "runtime/keys/core/ChannelChecks.h"
#include "runtime/keys/core/HandlerRegistries.h"
#include "runtime/keys/core/TickTimedObjects.h"
#include "tests/runtime_keys/CKeyHandlerTestFixture.h"
#include "tests/support/CCapturingTxThread.h"

namespace {

constexpr uint16_t kTypeChannelMute = 17;
constexpr uint16_t kTypeSelect = 47;
constexpr uint16_t kTypeTransmit = 59;

// A handler without key over its own function data, registered as the
// program does after creating it.
struct CBoundHandler {
    // The data must be attached before RegisterHandler, because the registry key comes from the
    // binding: a TRC binding to slot 5 registers under 0x005. The registries list the address of
    // the handler member, so the object has to stay where it was built.
    explicit CBoundHandler(std::unique_ptr<CData> function) : data(std::move(function)) {
        handler.m_pFunctionData = data.get();
        handler.RegisterHandler();
        handler.InitHandler();
    }
    // Declared before handler so that it is destroyed after it; the handler still points at this
    // data while its own destructor runs.
    std::unique_ptr<CData> data;
    CKeyPressHndlr handler;
};

class KeyPressHndlrTest : public CKeyHandlerTest {
protected:
    // Fire (0,5) and its backup Fire B (0,6), receivers Rx (0,8) and Rx B
    // (0,9), the own position's PIC (3,4).
    void BuildRack() {
        // Each radio names the other of its pair as backup, so the search for a partner works from
        // either side. All cards must be added before Build.
        AddCard<CTrcInfo>("Fire", 0, 5)->SetBackupName("Fire B");
        AddCard<CTrcInfo>("Fire B", 0, 6)->SetBackupName("Fire");
        AddCard<CTriInfo>("Rx", 0, 8)->SetBackupName("Rx B");
        AddCard<CTriInfo>("Rx B", 0, 9)->SetBackupName("Rx");
        AddCard<CPicInfo>("Console", 3, 4);
        Build();
    }
};

}  // namespace

TEST_F(KeyPressHndlrTest, CardResolutionByBinding) {
    BuildRack();
    struct Case {
        const char* what;
        uint16_t kind;
        uint16_t slot;
        uint16_t subIndex;
        int failedCard;  // card index whose state word is set, -1 none
        int standbyCard;
        int demo;
        int expectCard;  // -1: none
        uint16_t expectAddress;
        // The key stays that of the bound circuit even when the backup answers: with card 5 failed
        // the address is 0x006 but the key remains 0x005. A binding that does not match the card
        // type leaves 0xFFFF.
        uint16_t expectRegisteredKey;
    };
    const std::vector<Case> cases = {
        {"ready TRC", BIND_TRC, 5, 0, -1, -1, 0, 5, 0x005, 0x005},
        {"failed TRC gives its ready backup", BIND_TRC, 5, 0, 5, -1, 0, 6, 0x006, 0x005},
        {"standby TRC gives its backup", BIND_TRC, 5, 0, -1, 5, 0, 6, 0x006, 0x005},
        {"failed card, standby backup: none", BIND_TRC, 5, 0, 5, 6, 0, -1, 0, 0x005},
        {"demo mode ignores the state word", BIND_TRC, 5, 0, 5, -1, 1, 5, 0x005, 0x005},
        {"demo mode keeps off the standby card", BIND_TRC, 5, 0, -1, 5, 1, 6, 0x006, 0x005},
        {"TRI receiver 2", BIND_TRI, 8, 2, -1, -1, 0, 8, 0x208, 0x208},
        {"TRI receivers kind, receiver 3 on the backup", BIND_TRI_RECEIVERS, 8, 3, 8, -1, 0, 9, 0x309, 0x308},
        {"TRC binding on a TRI card: none", BIND_TRC, 8, 0, -1, -1, 0, -1, 0, 0xFFFF},
        {"PIC binding", BIND_PIC, 0x34, 0, -1, -1, 0, 0x34, 0x034, 0x034},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The rack is shared by all cases, so each card gets its state and standby flag afresh;
        // otherwise a failure set for one case would carry over into the next.
        for (const auto& [index, card] : TheCardTable().CardsByIndex()) {
            card->SetCardState(static_cast<int>(index) == c.failedCard ? CRtCardDef::kCardNotResponding
                                                                       : CRtCardDef::kCardReady);
            if (auto* radio = dynamic_cast<CRtTrcInfo*>(card)) {
                radio->SetStandby(static_cast<int>(index) == c.standbyCard ? 1 : 0);
            }
            if (auto* radio = dynamic_cast<CRtTriInfo*>(card)) {
                radio->SetStandby(0);
            }
        }
        ThePositionState().SetState(c.demo != 0 ? PS_DEMO_MODE : 0);
        // The card index is split into cage and slot for the binding: 0x34 gives cage 3 and slot
        // 4, while 5 gives cage 0 and slot 5.
        CBoundHandler bound(Function(kTypeChannelMute, c.kind, static_cast<uint16_t>(c.slot >> 4),
                                     static_cast<uint16_t>(c.slot & 0x0F), c.subIndex));
        uint16_t address = 0;
        CCardDef* card = bound.handler.GetCard(nullptr, &address);
        EXPECT_EQ(card, c.expectCard < 0 ? nullptr : Card(c.expectCard));
        // The address counts only when a card was found, so the 0 in the rows without a card is a
        // filler and is not compared.
        if (card != nullptr) {
            EXPECT_EQ(address, c.expectAddress);
        }
        EXPECT_EQ(bound.handler.GetRegisteredKey(), c.expectRegisteredKey);
    }
}

TEST_F(KeyPressHndlrTest, FallbackFindsTheLinkedCardAndItsCircuit) {
    BuildRack();
    Card(8)->SetCardState(CRtCardDef::kCardOffLine);
    CBoundHandler bound(Function(kTypeChannelMute, BIND_TRI, 0, 8, 2));
    // Starts at a value that fits neither the binding nor the result, so the 2 read back below
    // proves that the call wrote the receiver number.
    int subIndex = 7;
    uint16_t address = 0;
    EXPECT_EQ(bound.handler.FindBoundCard(subIndex, true, &address), Card(9));
    EXPECT_EQ(subIndex, 2);
    EXPECT_EQ(address, 0x209);
    // Without fallback the bound card comes back as it is.
    EXPECT_EQ(bound.handler.FindBoundCard(subIndex, false, &address), Card(8));
    EXPECT_EQ(address, 0x208);

    uint16_t linked = 0;
    // The partner address keeps the receiver number and swaps only the card: 0x208 is receiver 2
    // on card 8, 0x209 the same receiver on card 9. The result 1 or 0 tells whether there is a
    // partner.
    EXPECT_EQ(GetLinkedAddress(0x208, linked), 1);
    EXPECT_EQ(linked, 0x209);
    EXPECT_EQ(GetLinkedAddress(0x234, linked), 0);  // a PIC has no partner
    EXPECT_EQ(FindUsableCardByName("Fire"), Card(5));
    EXPECT_EQ(FindUsableCardByName("Rx"), nullptr);  // not a TRC
    Card(5)->SetCardState(CRtCardDef::kCardOffLine);
    EXPECT_EQ(FindUsableCardByName("Fire"), Card(6));
}

TEST_F(KeyPressHndlrTest, CanPressByBindingAndEvent) {
    BuildRack();
    // With both cards of the pair off line there is no backup to fall back on, which is what makes
    // the TRC rows fail while the TRI rows still find a ready card.
    Card(5)->SetCardState(CRtCardDef::kCardOffLine);
    Card(6)->SetCardState(CRtCardDef::kCardOffLine);
    struct Case {
        const char* what;
        uint16_t type;
        uint16_t kind;
        uint16_t slot;
        // 1 is a press, 0 a release, -1 a press from a macro and 3 a drag. Both kinds of press on
        // a failed pair show message 2, but the release is refused without one, so the operator is
        // told once per key stroke.
        int event;
        int expect;
        std::vector<int> messages;
    };
    const std::vector<Case> cases = {
        {"bound above the card", kTypeTransmit, BIND_ABOVE, 5, 1, 1, {}},
        {"bound to none", kTypeTransmit, BIND_NONE, 5, 1, 1, {}},
        {"not bound", kTypeTransmit, BIND_NOT_BOUND, 5, 1, 1, {}},
        {"a drag is refused", kTypeTransmit, BIND_NOT_BOUND, 5, 3, 0, {}},
        {"ready receiver", kTypeTransmit, BIND_TRI, 8, 1, 1, {}},
        {"failed pair, press", kTypeTransmit, BIND_TRC, 5, 1, 0, {2}},
        {"failed pair, macro press", kTypeTransmit, BIND_TRC, 5, -1, 0, {2}},
        {"failed pair, release is silent", kTypeTransmit, BIND_TRC, 5, 0, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_messages.m_codes.clear();
        CBoundHandler bound(Function(c.type, c.kind, 0, c.slot));
        int event = c.event;
        EXPECT_EQ(bound.handler.CanPress(event), c.expect);
        EXPECT_EQ(m_messages.m_codes, c.messages);
        // These bindings name no card, so the press is judged without one: an allowed press does
        // not imply that GetCard returns something.
        if (c.kind == BIND_ABOVE || c.kind == BIND_NONE || c.kind == BIND_NOT_BOUND) {
            EXPECT_EQ(bound.handler.GetCard(), nullptr);
        }
    }
}

TEST_F(KeyPressHndlrTest, AssignableChannelResolvesAtThePress) {
    BuildRack();
    struct Case {
        const char* what;
        uint16_t type;
        // An assignment holds the receiver number in its top four bits, unlike a circuit address:
        // 0x2008 is receiver 2 on card 8 and resolves to 0x208.
        int assigned;  // circuit address, -1 none
        int expect;
        std::vector<int> messages;
        uint16_t expectAddress;
    };
    const std::vector<Case> cases = {
        {"no assignment", kTypeTransmit, -1, 0, {3}, 0xFFFF},
        {"TRI assigned to a transmit key", kTypeTransmit, 0x2008, 0, {4}, 0xFFFF},
        {"TRI assigned to a select key", kTypeSelect, 0x2008, 1, {}, 0x208},
        {"TRC assigned to a transmit key", kTypeTransmit, 0x0005, 1, {}, 0x005},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_messages.m_codes.clear();
        auto* pic = dynamic_cast<CRtPicInfo*>(Card(kOwnAddress));
        ASSERT_NE(pic, nullptr);
        // Assignment numbers count from 1 and the card's table from 0, so channel 7 of the
        // function is entry 6 here. For the row without assignment the first argument is 0 and the
        // address is cast to 0xFFFF.
        pic->SetAssignment(c.assigned >= 0 ? 1 : 0, 6, kOwnAddress, static_cast<uint16_t>(c.assigned));
        auto function = Function(c.type, BIND_ASSIGNABLE);
        function->m_wAssignableChannel = 7;
        CBoundHandler bound(std::move(function));
        // Listed by its assignment number until the press resolves it.
        EXPECT_EQ(Listed(AssignableChannelRegistry(), 7), (std::vector<CKeyPressHndlr*>{&bound.handler}));
        int event = 1;
        EXPECT_EQ(bound.handler.CanPress(event), c.expect);
        EXPECT_EQ(m_messages.m_codes, c.messages);
        EXPECT_EQ(bound.handler.GetCircuitAddress(), c.expectAddress);
        // A successful press moves the handler to the key of the resolved circuit; a refused one
        // leaves the circuit address at 0xFFFF.
        if (c.expect == 1) {
            EXPECT_EQ(bound.handler.GetRegisteredKey(), c.expectAddress);
        }
    }
    // Each handler went at the end of its loop pass, so neither the assignment number nor the
    // resolved circuit 0x208 may still list one.
    EXPECT_TRUE(Listed(AssignableChannelRegistry(), 7).empty());
    EXPECT_TRUE(Listed(ResourceRegistry(), 0x208).empty());
}

TEST_F(KeyPressHndlrTest, SendMuteLevelPacket) {
    AddCard<CTrcInfo>("Fire", 1, 2);
    Build();
    CCapturingTxThread tx;
    CBoundHandler bound(Function(kTypeChannelMute, BIND_TRC, 1, 2));
    bound.handler.SetMuteLevel(0x1E);
    EXPECT_EQ(bound.handler.SendMuteLevel(bound.handler.GetCircuitAddress(), 0x55), 1);
    EXPECT_TRUE(tx.m_packets.empty());  // the caller sends
    EXPECT_EQ(bound.handler.SendCommands(), 1);
    ASSERT_EQ(tx.m_packets.size(), 1U);
    // Seven header bytes, the seventh being the payload length 4, then the circuit 0x0012, the
    // mute level 0x1E set above and the 0x55 handed to SendMuteLevel.
    EXPECT_EQ(tx.m_packets[0],
              (std::vector<uint8_t>{0x00, 0x34, 0x00, 0x34, 0x51, 0x00, 0x04, 0x00, 0x12, 0x1E, 0x55}));
    // A TRI receiver's sub-index goes to the high nibble.
    bound.handler.SendMuteLevel(0x312, 0);
    // Byte 7 is the first payload byte: for 0x312 the receiver number 3 is shifted up to 0x30, and
    // the card index 0x12 has a byte of its own after it.
    EXPECT_EQ(bound.handler.GetCurrentPacket()[7], 0x30);
}

TEST_F(KeyPressHndlrTest, DestructorLeavesEveryRegistry) {
    BuildRack();
    {
        // This binding names no circuit, so the handler is listed under its function type; the
        // second one has a circuit and is listed under 0x208. The destructor has to clear both
        // kinds of entry.
        CBoundHandler byType(Function(kTypeSelect, BIND_CHANNEL_CELL_CONTROL));
        CBoundHandler byResource(Function(kTypeChannelMute, BIND_TRI, 0, 8, 2));
        EXPECT_EQ(Listed(FunctionTypeRegistry(), kTypeSelect),
                  (std::vector<CKeyPressHndlr*>{&byType.handler}));
        EXPECT_EQ(Listed(ResourceRegistry(), 0x208), (std::vector<CKeyPressHndlr*>{&byResource.handler}));
    }
    EXPECT_TRUE(Listed(FunctionTypeRegistry(), kTypeSelect).empty());
    EXPECT_TRUE(Listed(ResourceRegistry(), 0x208).empty());

    // A selected channel's handler whose own timer still runs in the
    // timed-handler array.
    CBoundHandler other(Function(kTypeSelect, BIND_TRC, 0, 5));
    auto running = std::make_unique<CKeyPressHndlr>();
    int calls = 0;
    running->SetCallback([&calls](intptr_t) { ++calls; }, 0);
    // Set so that the first tick already calls back, which proves that the timer was live before
    // the handler is destroyed.
    running->SetCounts(1, 1);
    ThePositionRuntime().TimedHandlerArray().Add(running.get());
    ThePositionRuntime().SelectionList().Add(running.get());
    ThePositionRuntime().SelectionList().Add(&other.handler);
    TickTimedObjects();
    EXPECT_EQ(calls, 1);
    // Destroyed while both lists still hold its address. The destructor must take it out of each,
    // or the next tick would call through a dangling pointer.
    running.reset();
    EXPECT_EQ(ThePositionRuntime().TimedHandlerArray().GetLastUsedIndex(), -1);
    TickTimedObjects();  // finds nothing of the handler that went
    // The entry behind the removed one moves up: other was added at index 1 and is now at index 0,
    // with no gap left.
    ASSERT_EQ(ThePositionRuntime().SelectionList().GetLastUsedIndex(), 0);
    EXPECT_EQ(ThePositionRuntime().SelectionList().GetAt(0), &other.handler);
    CCardArray cards(8);
    // The result 0 goes with one card at index 0, so it is not a count of the cards.
    EXPECT_EQ(BuildSelectedChannelList(cards, false), 0);
    EXPECT_EQ(cards.GetAt(0), Card(5));
}

TEST_F(KeyPressHndlrTest, TrcAndTriCardsByType) {
    BuildRack();
    CBoundHandler onTrc(Function(kTypeChannelMute, BIND_TRC, 0, 5));
    CBoundHandler onTri(Function(kTypeChannelMute, BIND_TRI, 0, 8, 3));
    int type = -1;
    uint16_t address = 0;
    EXPECT_EQ(onTrc.handler.GetTrcCard(&type, &address), Card(5));
    EXPECT_EQ(address, 0x005);
    int subIndex = 0;
    EXPECT_EQ(onTrc.handler.GetTriCard(subIndex), nullptr);
    // A receiver is no TRC: the type of the card found comes back instead.
    EXPECT_EQ(onTri.handler.GetTrcCard(&type), nullptr);
    EXPECT_EQ(type, kCardTypeTri);
    EXPECT_EQ(onTri.handler.GetTriCard(subIndex, &address), Card(8));
    EXPECT_EQ(subIndex, 3);
    EXPECT_EQ(address, 0x308);
    // Neither card of the pair usable: no card, type 0.
    Card(8)->SetCardState(CRtCardDef::kCardOffLine);
    Card(9)->SetCardState(CRtCardDef::kCardOffLine);
    EXPECT_EQ(onTri.handler.GetTrcCard(&type), nullptr);
    EXPECT_EQ(type, 0);
}
