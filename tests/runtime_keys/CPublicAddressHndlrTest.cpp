/*
 * Tests the public address key against a TRC: a press sends the on command and a release the off
 * command, both carrying the position's priority transmit flag. Whether a press is accepted
 * depends on the card state, the logging output and the holder last reported through ReportPa, and
 * a refusal gives a message code instead of a packet. Destroying a key that is still on sends the
 * off command as well.
 */
#include "runtime/keys/radio/CPublicAddressHndlr.h"

#include <gtest/gtest.h>

#include <vector>

#include "model/functions/PlainTransmitFunctions.h"
#include "runtime/core/app/CPositionState.h"
#include "runtime/core/cards/CCardTable.h"
#include "tests/runtime_keys/CTransmitFamilyTest.h"

namespace {

class CPublicAddressHndlrTest : public CTransmitFamilyTest {
protected:
    // With 0 here a press would be refused with code 801, so the fixture starts from the value
    // that lets a press through.
    CPublicAddressHndlrTest() { Trc().m_nLoggingOutput = 1; }

    // The card's public address report: held (from the source) or free.
    void ReportPa(bool busy, uint16_t source) {
        // Busy is bit 3 of byte 5, and the source goes in high byte first, so 0x0056 becomes 0x00,
        // 0x56 at offsets 8 and 9.
        const Bytes report{0x00,
                           0x34,
                           0x00,
                           0x12,
                           0x21,
                           static_cast<uint8_t>(busy ? 0x08 : 0x00),
                           0x04,
                           4,
                           static_cast<uint8_t>(source >> 8),
                           static_cast<uint8_t>(source),
                           0};
        Trc().TakeBusyStatus(report);
    }

    Key m_key = MakeKey(Bound<CPublicAddress>(BIND_TRC));
};

// Byte 6 counts the bytes after it, 3 here and 2 in the off command, and byte 7 carries the
// priority transmit flag in both.
const Bytes kPaOn{0x00, 0x12, 0x00, 0x34, 0x05, 0x08, 0x03, 0x00, 0x00, 0x05};
const Bytes kPaOff{0x00, 0x12, 0x00, 0x34, 0x05, 0x00, 0x02, 0x00, 0x05};

TEST_F(CPublicAddressHndlrTest, PressSwitchesThePathOnAndReleaseOff) {
    ASSERT_NE(m_key.Handler<CPublicAddressHndlr>(), nullptr);
    EXPECT_EQ(Event(m_key, 1), 1);
    // Sent() hands out the packets since its last call and empties the list, so each check sees
    // only its own key event.
    EXPECT_EQ(Sent(), (std::vector<Bytes>{kPaOn}));
    // The release goes out although the card has not yet reported the path.
    EXPECT_EQ(Event(m_key, 0), 1);
    EXPECT_EQ(Sent(), (std::vector<Bytes>{kPaOff}));
    EXPECT_TRUE(m_messages.m_codes.empty());
    EXPECT_EQ(m_familyHost.m_calls, (std::vector<std::string>{"T1", "T0"}));
}

TEST_F(CPublicAddressHndlrTest, PriorityTransmitIsFlaggedInBothCommands) {
    ThePositionState().SetPriorityTransmit(1);
    Event(m_key, 1);
    Event(m_key, 0);
    const std::vector<Bytes> sent = Sent();
    ASSERT_EQ(sent.size(), 2U);
    EXPECT_EQ(sent[0][7], 1);
    EXPECT_EQ(sent[1][7], 1);
}

TEST_F(CPublicAddressHndlrTest, PressRefusals) {
    struct Case {
        const char* what;
        int cardState;
        int32_t loggingOutput;
        bool busy;
        uint16_t source;
        int priority;
        int code;  // 0: accepted
    };
    // A path held by 0x0056 refuses the press unless priority transmit is on, while one held by
    // 0x0034, this position's own address, does not.
    const Case cases[] = {
        {"card not responding", CRtCardDef::kCardNotResponding, 1, false, 0, 0, 6},
        {"logging output to the recorder", CRtCardDef::kCardReady, 0, false, 0, 0, 801},
        {"path held by another position", CRtCardDef::kCardReady, 1, true, 0x0056, 0, 800},
        {"held elsewhere, priority transmit on", CRtCardDef::kCardReady, 1, true, 0x0056, 1, 0},
        {"held by this position", CRtCardDef::kCardReady, 1, true, 0x0034, 0, 0},
        {"path free", CRtCardDef::kCardReady, 1, false, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Trc().SetCardState(c.cardState);
        Trc().m_nLoggingOutput = c.loggingOutput;
        ReportPa(c.busy, c.source);
        ThePositionState().SetPriorityTransmit(c.priority);
        m_messages.m_codes.clear();
        Sent();
        Key key = MakeKey(Bound<CPublicAddress>(BIND_TRC));
        EXPECT_EQ(Event(key, 1), c.code == 0 ? 1 : 0);
        Bytes on = kPaOn;
        on[7] = static_cast<uint8_t>(c.priority);
        EXPECT_EQ(Sent(), c.code == 0 ? std::vector<Bytes>{on} : std::vector<Bytes>{});
        EXPECT_EQ(m_messages.m_codes, c.code == 0 ? std::vector<int>{} : std::vector<int>{c.code});
        Event(key, 0);
    }
}

TEST_F(CPublicAddressHndlrTest, ReleaseOnlyOfAPathHeldHereAndPointerMovesRefused) {
    int move = 3;
    EXPECT_EQ(m_key.function->GetHandler()->CanPress(move), 0);
    // Neither switched on by the key nor held here: nothing to switch off.
    EXPECT_EQ(Event(m_key, 0), 0);
    ReportPa(true, 0x0056);
    EXPECT_EQ(Event(m_key, 0), 0);
    // Held here (switched on by another key of the position, say).
    ReportPa(true, 0x0034);
    EXPECT_EQ(Event(m_key, 0), 1);
    // Nothing emptied the list before this, so the single packet also proves that the two refused
    // releases sent nothing.
    EXPECT_EQ(Sent(), (std::vector<Bytes>{kPaOff}));
}

TEST_F(CPublicAddressHndlrTest, AKeyGoneWhileOnSwitchesThePathOff) {
    Event(m_key, 1);
    Sent();
    // No release can follow once the function is gone, so its destruction has to send the off
    // command.
    m_key.function.reset();
    EXPECT_EQ(Sent(), (std::vector<Bytes>{kPaOff}));

    Key released = MakeKey(Bound<CPublicAddress>(BIND_TRC));
    Event(released, 1);
    Event(released, 0);
    Sent();
    released.function.reset();
    EXPECT_TRUE(Sent().empty());

    // The off goes to the card the path is on at, looked up again: a card
    // gone meanwhile is not touched.
    Key late = MakeKey(Bound<CPublicAddress>(BIND_TRC));
    Event(late, 1);
    Sent();
    TheCardTable().Clear();
    late.function.reset();
    EXPECT_TRUE(Sent().empty());
}

}  // namespace
