/*
 * Exercises the default channel status parts against a channel whose transmit state a test can
 * read and set. The push-to-talk tests go in through CChannelStatusHandlers and check the bytes
 * sent, the message codes and what the parts then report. The other two write the channel's state
 * directly and question the parts. Transmit ownership and the selection outlive a single test, so
 * the fixture resets both before and after.
 */
#include "runtime/keys/frame/CDefaultChannelStatusHost.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "model/CData.h"
#include "runtime/keys/radio/CSelectHndlr.h"
#include "runtime/keys/radio/CTransmitHndlr.h"
#include "runtime/keys/radio/ChannelSelection.h"
#include "runtime/keys/radio/TransmitOwnership.h"
#include "tests/runtime_keys/CTransmitFamilyTest.h"
#include "tests/support/CClockGuard.h"

namespace {

const Bytes kKeyFire = {0x00, 0x12, 0x00, 0x34, 0x01, 0x08, 0x07, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x05};
const Bytes kUnkeyFire = {0x00, 0x12, 0x00, 0x34, 0x00, 0x00, 0x03, 0x00, 0x00, 0x05};

class CDefaultChannelStatusHostTest : public CTransmitFamilyTest {
protected:
    CDefaultChannelStatusHostTest() {
        ResetTransmitOwnership();
        ResetSelectionState();
    }
    ~CDefaultChannelStatusHostTest() override {
        // Runs before the members are destroyed, so the selection lets go of the handler while
        // m_select still keeps its key alive.
        ResetSelectionState();
        ResetTransmitOwnership();
    }

    // The Fire channel selected through a Select key.
    void SelectFire() {
        m_select = MakeKey(Bound<CData>(BIND_TRC));
        AddToSelection(m_select.function->GetHandler());
    }
    // Copies the state, changes the owner alone and writes it back, so the other transmit fields
    // keep their values. A caller passing a local owner must set null again before that owner
    // goes.
    void SetOwner(CTransmitBaseHndlr* owner) {
        CTrcTransmitState state = Trc().GetTransmitState();
        state.m_pHandler = owner;
        Trc().SetTransmitState(state);
    }

    CClockGuard m_clock{50000};
    CDefaultChannelStatusHost m_parts;
    CChannelStatusHandlers m_handlers{m_parts};
    Key m_select;
};

TEST_F(CDefaultChannelStatusHostTest, PushToTalkKeysAndUnkeysTheSelectedChannel) {
    SelectFire();
    m_handlers.OnPushToTalk(1);
    EXPECT_EQ(Sent(), (std::vector<Bytes>{kKeyFire}));
    EXPECT_TRUE(m_parts.HasCurrentTransmitHandler());
    EXPECT_TRUE(m_parts.IsAnyChannelTransmitting());

    // A second press while the channel is held is refused.
    m_clock.AdvanceTicks(1000);
    m_handlers.OnPushToTalk(1);
    // Sent() gives only what went out since the last call, so empty means that the second press
    // sent nothing.
    EXPECT_TRUE(Sent().empty());
    // The codes add up over the test: 0 is from the first press, 210 from the refused one.
    EXPECT_EQ(m_messages.m_codes, (std::vector<int>{0, 210}));  // the key cleared the line

    m_clock.AdvanceTicks(1000);
    m_handlers.OnPushToTalk(0);
    EXPECT_EQ(Sent(), (std::vector<Bytes>{kUnkeyFire}));
    EXPECT_FALSE(m_parts.HasCurrentTransmitHandler());
    EXPECT_FALSE(m_parts.IsAnyChannelTransmitting());
}

TEST_F(CDefaultChannelStatusHostTest, PushToTalkWithNothingSelectedKeysNothing) {
    // Well clear of the keyless transmit's last press in another test.
    m_clock.SetTicks(900000);
    m_handlers.OnPushToTalk(1);
    m_clock.AdvanceTicks(1000);
    m_handlers.OnPushToTalk(0);
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(m_messages.m_codes, (std::vector<int>{10}));
}

TEST_F(CDefaultChannelStatusHostTest, OnlyTransmitKeysAndChannelCellsCountAsTransmitting) {
    struct Case {
        int type;  // 0: no function data
        bool transmitting;
    };
    for (const Case& c : {Case{59, true}, Case{14, true}, Case{0, true}, Case{37, false}, Case{1, false}}) {
        SCOPED_TRACE(c.type);
        CData data(static_cast<uint16_t>(c.type), nullptr, 0xFFFF);
        CTransmitHndlr owner;
        // An owner without function data still counts as transmitting; no owner at all, checked
        // after the loop, does not.
        owner.m_pFunctionData = c.type != 0 ? &data : nullptr;
        SetOwner(&owner);
        EXPECT_EQ(m_parts.IsAnyChannelTransmitting(), c.transmitting);
        SetOwner(nullptr);
    }
    EXPECT_FALSE(m_parts.IsAnyChannelTransmitting());
}

TEST_F(CDefaultChannelStatusHostTest, TheEipOwnerIsTakenOutOfTheChannel) {
    CTransmitHndlr eip;
    CTrcTransmitState state = Trc().GetTransmitState();
    state.m_pEipOwner = &eip;
    state.m_nState = 4;
    Trc().SetTransmitState(state);
    EXPECT_EQ(m_parts.TakeEipToneOwner(Trc()), &eip);
    EXPECT_EQ(Trc().GetTransmitState().m_pEipOwner, nullptr);
    // Taking clears the owner field alone: state 4 stays, and a second take finds null.
    EXPECT_EQ(Trc().GetTransmitState().m_nState, 4);
    EXPECT_EQ(m_parts.TakeEipToneOwner(Trc()), nullptr);
}

}  // namespace
