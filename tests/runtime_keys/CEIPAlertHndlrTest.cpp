/*
 * Checks a key that has the channel's card run a repeating alert tone. A press starts the tone and
 * records the handler as the tone's owner in the channel's transmit state, apart from the handler
 * that holds the channel for transmitting. If a tone is already running, whoever started it, a
 * press stops it instead. The tests play the card's part by setting the tone state themselves.
 */
#include "runtime/keys/radio/CEIPAlertHndlr.h"

#include <gtest/gtest.h>

#include <vector>

#include "model/functions/CEIPAlert.h"
#include "runtime/keys/radio/TransmitOwnership.h"
#include "tests/runtime_keys/CTransmitFamilyTest.h"

namespace {

class CEIPAlertHndlrTest : public CTransmitFamilyTest {
protected:
    static std::unique_ptr<CEIPAlert> EipData(uint16_t kind = BIND_TRC) {
        auto data = Bound<CEIPAlert>(kind);
        data->m_fToneFrequency = 1000.0F;
        // The last five bytes of the start packet come from here and the next fields: 07 D0 is
        // 2000 ms, 05 the interval and 01 2C the 300 repetitions.
        data->m_fDuration = 2.0F;
        data->m_fLevel = -10.0F;
        data->m_wInterval = 5;
        data->m_wRepetitions = 300;
        return data;
    }
};

// 1000 Hz, -10 dBm, 2 s, every 5 s, 300 times.
const Bytes kEipKey{0x00, 0x12, 0x00, 0x34, 0x08, 0x08, 0x09, 0x1F,
                    0xFF, 0x20, 0x86, 0x07, 0xD0, 0x05, 0x01, 0x2C};
// Same header as the start packet, but with sub-type byte 0 and a payload length of 0.
const Bytes kEipOff{0x00, 0x12, 0x00, 0x34, 0x08, 0x00, 0x00};

TEST_F(CEIPAlertHndlrTest, TheCardRunsTheToneAndTheKeyOwnsItWithoutHoldingTheChannel) {
    Key key = MakeKey(EipData(), 1);
    auto* handler = key.Handler<CEIPAlertHndlr>();
    ASSERT_NE(handler, nullptr);
    EXPECT_EQ(Event(key, 1), 1);
    EXPECT_EQ(Sent(), (std::vector<Bytes>{kEipKey}));
    const CTrcTransmitState state = TransmitState();
    EXPECT_EQ(state.m_pEipOwner, handler);
    EXPECT_EQ(state.m_pHandler, nullptr);
    EXPECT_EQ(state.m_nState, CTransmitBaseHndlr::kIdle);
    EXPECT_EQ(state.m_nTransmitting, 1);
    EXPECT_EQ(TransmitOwner(), nullptr);

    // Its release stops the tone.
    Trc().SetEipTone(1, kOwnAddress);
    Event(key, 0);
    EXPECT_EQ(Sent(), (std::vector<Bytes>{kEipOff}));
    EXPECT_EQ(TransmitState().m_pEipOwner, nullptr);
}

TEST_F(CEIPAlertHndlrTest, PressingOnAToneStartedElsewhereStopsItAndStartsNone) {
    Trc().SetEipTone(1, 0x0056);
    Key key = MakeKey(EipData(), 1);
    key.view->SetState(1, nullptr, 1);
    Event(key, 1);
    EXPECT_EQ(Sent(), (std::vector<Bytes>{kEipOff}));
    EXPECT_EQ(key.view->GetState(), 0);
    EXPECT_EQ(TransmitState().m_pEipOwner, nullptr);
}

TEST_F(CEIPAlertHndlrTest, PressingOnAnotherKeysToneStopsIt) {
    Key first = MakeKey(EipData(), 1);
    Key second = MakeKey(EipData(), 1);
    Event(first, 1);
    first.view->SetState(1, nullptr, 1);
    Trc().SetEipTone(1, kOwnAddress);
    // Called for its side effect: it takes out the packets so far, so the check below sees none of
    // the first key's start command.
    Sent();
    m_clock.AdvanceTicks(300);
    Event(second, 1);
    EXPECT_EQ(Sent(), (std::vector<Bytes>{kEipOff}));
    // The second key's press also switches off the view of the key that had started the tone.
    EXPECT_EQ(first.view->GetState(), 0);
    EXPECT_EQ(TransmitState().m_pEipOwner, nullptr);
}

TEST_F(CEIPAlertHndlrTest, BoundToTheSelectedChannelsAReleaseIsIgnored) {
    Key key = MakeKey(EipData(BIND_SELECTED_CHANNEL), 1);
    Event(key, 0);
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(TransmitOwner(), nullptr);
}

TEST_F(CEIPAlertHndlrTest, AKeyGoneLeavesNoOwnerBehind) {
    Key key = MakeKey(EipData(), 1);
    Event(key, 1);
    // Destroying the function destroys its handler, so an owner pointer left in the transmit state
    // would dangle.
    key.function.reset();
    EXPECT_EQ(TransmitState().m_pEipOwner, nullptr);
}

}  // namespace
