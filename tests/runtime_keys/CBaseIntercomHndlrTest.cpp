/*
 * Checks the intercom key in its two forms. Bound to a channel, it keys that channel while held;
 * bound to channel cell control, its press only makes it the pending mode function, and the next
 * cell pressed supplies the channel. The pending state has to outlast the cell's press, because
 * the cell's release is what unkeys the channel and ends the mode. Refusals are checked through
 * their message codes and through the absence of packets.
 */
#include "runtime/keys/radio/CBaseIntercomHndlr.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/functions/PlainTransmitFunctions.h"
#include "runtime/keys/core/PendingModeFunction.h"
#include "tests/runtime_keys/CTransmitFamilyTest.h"

namespace {

class CBaseIntercomHndlrTest : public CTransmitFamilyTest {
protected:
    static constexpr uint16_t kTypeChannelCell = 14;

    // The cell's card lies in cage 1, so slot 2 gives address 0x12, the channel that kIntercomKey
    // names in its second byte.
    Key Cell(uint16_t slot, uint16_t kind = BIND_TRC) {
        return MakeKey(Function(kTypeChannelCell, kind, 1, slot));
    }
};

const Bytes kIntercomKey{0x00, 0x12, 0x00, 0x34, 0x06, 0x08, 0x08, 0x00,
                         0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x05};
const Bytes kIntercomUnkey{0x00, 0x12, 0x00, 0x34, 0x00, 0x00, 0x03, 0x00, 0x00, 0x05};

TEST_F(CBaseIntercomHndlrTest, HeldKeyKeysTheChannelForIntercom) {
    Key key = MakeKey(Bound<CBaseIntercom>(BIND_TRC));
    auto* handler = key.Handler<CBaseIntercomHndlr>();
    ASSERT_NE(handler, nullptr);

    EXPECT_EQ(Event(key, 1), 1);
    EXPECT_EQ(Sent(), (std::vector<Bytes>{kIntercomKey}));
    EXPECT_EQ(TransmitState().m_nState, CTransmitBaseHndlr::kKeySent);
    EXPECT_EQ(TransmitState().m_pHandler, handler);
    // The state follows the card, not the key: sending the packet gives kKeySent, and only the
    // card's busy report with this position's address turns it into kKeyed.
    ReportBusy(0, true, kOwnAddress);
    EXPECT_EQ(TransmitState().m_nState, CTransmitBaseHndlr::kKeyed);

    EXPECT_EQ(Event(key, 0), 1);
    EXPECT_EQ(Sent(), (std::vector<Bytes>{kIntercomUnkey}));
    EXPECT_EQ(TransmitState().m_nState, CTransmitBaseHndlr::kUnkeySent);
    // The handler is let go as soon as the unkey is sent, before the card confirms it, so the
    // channel keeps no pointer to a key that may be destroyed.
    EXPECT_EQ(TransmitState().m_pHandler, nullptr);
    // Each key and unkey is announced to the channel's keys; intercom is
    // not counted as a transmit.
    std::vector<std::string> announced;
    // Other notifications are recorded too, so only those starting with E10@ are kept. The 18
    // after it is channel 0x12, and the last number is 1 for the key and 0 for the unkey.
    for (const std::string& call : m_notifications.Calls()) {
        if (call.rfind("E10@", 0) == 0) {
            announced.push_back(call);
        }
    }
    EXPECT_EQ(announced, (std::vector<std::string>{"E10@18:2,1+src", "E10@18:2,0+src"}));
    for (const std::string& call : m_frame.m_calls) {
        EXPECT_NE(call.rfind("P32776", 0), 0U) << call;
    }
}

TEST_F(CBaseIntercomHndlrTest, ARefusedPressIsShownOnlyWhileTheKeyIsUp) {
    Key key = MakeKey(Bound<CBaseIntercom>(BIND_TRC));
    Trc().SetTakenOver(1);
    EXPECT_EQ(Event(key, 1), 0);
    EXPECT_EQ(m_messages.m_codes, (std::vector<int>{7}));
    // A key already on (latched by its view) refuses quietly.
    key.function->GetHandler()->OnNotify(CBaseIntercomHndlr::kFunctionType, BIND_TRC, 1, nullptr);
    // Rules out the guard against quick repeats as the reason for the silence. The list still
    // holds just the 7 from the first press.
    m_clock.AdvanceTicks(300);
    EXPECT_EQ(Event(key, 1), 0);
    EXPECT_EQ(m_messages.m_codes, (std::vector<int>{7}));
    EXPECT_TRUE(Sent().empty());
}

TEST_F(CBaseIntercomHndlrTest, InChannelCellModeTheCellPressedIsKeyedUntilReleased) {
    Key key = MakeKey(Bound<CBaseIntercom>(BIND_CHANNEL_CELL_CONTROL));
    Key cell = Cell(2);
    CKeyPressHndlr* handler = key.function->GetHandler();
    Event(key, 1);
    EXPECT_EQ(GetPendingModeFunction(), key.function.get());
    EXPECT_TRUE(Sent().empty());

    // The return value 1 tells that the pending key has used the cell's event itself.
    EXPECT_EQ(handler->OnOtherKey(cell.function.get(), 1, nullptr, 0), 1);
    EXPECT_EQ(Sent(), (std::vector<Bytes>{kIntercomKey}));
    EXPECT_EQ(GetPendingModeFunction(), key.function.get());  // for the release
    EXPECT_EQ(handler->OnOtherKey(cell.function.get(), 0, nullptr, 0), 1);
    EXPECT_EQ(Sent(), (std::vector<Bytes>{kIntercomUnkey}));
    EXPECT_EQ(GetPendingModeFunction(), nullptr);
}

TEST_F(CBaseIntercomHndlrTest, InChannelCellModeACellWithoutTransmitterIsRefused) {
    struct Case {
        uint16_t slot;
        uint16_t kind;
        int code;
    };
    const Case cases[] = {{3, BIND_TRI, 31}, {9, BIND_TRC, 6}};  // a receiver, no card
    for (const Case& c : cases) {
        Key key = MakeKey(Bound<CBaseIntercom>(BIND_CHANNEL_CELL_CONTROL));
        Key cell = Cell(c.slot, c.kind);
        m_messages.m_codes.clear();
        // Hands the cell straight to the handler, without a press to start the mode first. Each
        // refusal has its own code: 31 for a receiver, 6 for a slot without a card.
        key.function->GetHandler()->OnChannelKey(cell.function.get(), 1);
        EXPECT_EQ(m_messages.m_codes, (std::vector<int>{c.code})) << c.slot;
        EXPECT_TRUE(Sent().empty());
    }
}

}  // namespace
