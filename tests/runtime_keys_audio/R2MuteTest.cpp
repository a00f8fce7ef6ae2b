/*
 * Checks R2 Mute keys bound to a channel, to the selected channel or to an assignable one, and the
 * mode in which the key waits for the next channel key. A press sends its command at once, but the
 * key's state follows the card's report, so the tests set the card's state by hand and pass the
 * event on. Packets are drained when read, while message codes pile up through a test, so each
 * list of codes repeats the earlier ones.
 */
#include <gtest/gtest.h>

#include <vector>

#include "runtime/core/cards/CRtTrcInfo.h"
#include "runtime/keys/audio/CR2MuteHndlr.h"
#include "runtime/keys/core/PendingModeFunction.h"
#include "tests/runtime_keys_audio/CAudioKeyTest.h"

namespace {

constexpr uint16_t kTypeR2Mute = 44;

// "Fire" (0x45) has the R2 Mute option, "Police" (0x46) has not; the TRI
// "Rx" (0x47) is no TRC.
class R2MuteTest : public CAudioKeyTest {
protected:
    R2MuteTest() {
        AddCard<CPicInfo>("Console", 3, 4);
        AddCard<CTrcInfo>("Fire", 4, 5)->m_nR2Mute = 1;
        AddCard<CTrcInfo>("Police", 4, 6)->m_nR2Mute = 0;
        AddCard<CTriInfo>("Rx", 4, 7);
        Build();
    }
    CTestKey Key(uint16_t kind, uint16_t slot = 5) {
        return MakeKey(kTypeR2Mute, [&](CData& d) {
            d.m_wBindingKind = kind;
            d.m_card.m_wCage = 4;
            d.m_card.m_wSlot = slot;
        });
    }
    CRtTrcInfo& Fire() { return dynamic_cast<CRtTrcInfo&>(*Card(0x45)); }
};

TEST_F(R2MuteTest, AChannelKeySendsTheCommandAndFollowsTheCardsReport) {
    CTestKey key = Key(BIND_TRC);
    ASSERT_NE(key.Handler<CR2MuteHndlr>(), nullptr);
    key.Event(1);
    key.Event(0);
    // The second byte is the channel's card and the fourth the own position; the last is 1 for the
    // press and 0 for the release.
    EXPECT_EQ(TakePackets(), (std::vector<Bytes>{{0x00, 0x45, 0x00, 0x34, 0x43, 0x00, 0x01, 0x01},
                                                 {0x00, 0x45, 0x00, 0x34, 0x43, 0x00, 0x01, 0x00}}));
    // The key shows what the card reports, not the press.
    CR2MuteHndlr* handler = key.Handler<CR2MuteHndlr>();
    key.view->SetState(0, nullptr, 0);
    Fire().SetR2MuteState(1);
    // The value passed here is 0, yet the key goes to 1: the state is read from the card, so it
    // must be set before the event arrives.
    handler->OnStatus(CR2MuteHndlr::kEventR2Mute, 0, 0x45, nullptr);
    EXPECT_EQ(key.view->GetState(), 1);
    EXPECT_EQ(handler->GetOnFlag(), 1);
    Fire().SetR2MuteState(0);
    handler->OnStatus(46, 0, 0x45, nullptr);  // another event
    EXPECT_EQ(key.view->GetState(), 1);
    handler->OnStatus(CR2MuteHndlr::kEventR2Mute, 0, 0x45, nullptr);
    EXPECT_EQ(key.view->GetState(), 0);
}

TEST_F(R2MuteTest, RefusalsShowWhyAndSendNothing) {
    CTestKey police = Key(BIND_TRC, 6);
    police.view->SetState(1, nullptr, 0);
    police.Event(1);
    EXPECT_EQ(m_messages.m_codes, (std::vector<int>{103}));

    CTestKey selected = Key(BIND_SELECTED_CHANNEL);
    // Latched by hand so that the check below shows the refusal taking the latch back; otherwise
    // the key would show a mute that was never sent.
    selected.view->SetState(1, nullptr, 0);
    selected.Event(1);
    EXPECT_EQ(m_messages.m_codes, (std::vector<int>{103, 10}));
    EXPECT_EQ(selected.view->GetState(), 0);
    EXPECT_EQ(selected.Handler<CR2MuteHndlr>()->GetOnFlag(), 0);

    CR2MuteHndlr sender;
    EXPECT_EQ(sender.SendR2Mute(0x48, 1), 0);  // no card there
    EXPECT_EQ(m_messages.m_codes, (std::vector<int>{103, 10, 6}));
    EXPECT_TRUE(TakePackets().empty());
}

TEST_F(R2MuteTest, ChannelCellModeTogglesTheNextChannelPressed) {
    CTestKey mode = Key(BIND_CHANNEL_CELL_CONTROL);
    CTestKey fire = Key(BIND_TRC);
    CTestKey rx = Key(BIND_TRI, 7);
    CR2MuteHndlr* handler = mode.Handler<CR2MuteHndlr>();
    // The press sends nothing. It only makes this key the pending mode function, and the next
    // channel key supplies the target.
    mode.Event(1);
    EXPECT_EQ(GetPendingModeFunction(), mode.function.get());
    handler->OnChannelKey(fire.function.get(), 1);
    EXPECT_EQ(GetPendingModeFunction(), nullptr);
    // The toggle goes by the card's state, and no card answers in this test. Without this line the
    // second command would carry a 1 again.
    Fire().SetR2MuteState(1);
    mode.Event(1);
    handler->OnChannelKey(fire.function.get(), 1);
    EXPECT_EQ(TakePackets(), (std::vector<Bytes>{{0x00, 0x45, 0x00, 0x34, 0x43, 0x00, 0x01, 0x01},
                                                 {0x00, 0x45, 0x00, 0x34, 0x43, 0x00, 0x01, 0x00}}));

    // A receiver, and an assignable channel with nothing assigned.
    CTestKey unassigned = MakeKey(kTypeR2Mute, [](CData& d) {
        d.m_wBindingKind = BIND_ASSIGNABLE;
        d.m_wAssignableChannel = 5;
    });
    // One channel key uses the mode up, so it is armed again for each. The receiver gives code 2,
    // the unassigned channel code 3.
    for (const CTestKey* other : {&rx, &unassigned}) {
        mode.Event(1);
        handler->OnChannelKey(other->function.get(), 1);
    }
    EXPECT_EQ(m_messages.m_codes, (std::vector<int>{2, 3}));
    EXPECT_EQ(GetPendingModeFunction(), nullptr);
    EXPECT_TRUE(TakePackets().empty());
}

}  // namespace
