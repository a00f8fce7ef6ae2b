/*
 * Checks that a patch clear key takes its group apart: a press sends an unpatch command for a
 * member that still belongs to the group and none for one that has moved to another. Channels are
 * looked up in the patch group registry and then checked against the group on their card, while
 * telephone lines are matched by the patch group stored on the line. The commands end up in a
 * capturing transmit thread, where their bytes are compared.
 */
#include "runtime/keys/radio/CChannelPatchClearHndlr.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "model/cards/CTrcInfo.h"
#include "model/cards/CTrcTelInfo.h"
#include "model/functions/CChannelPatchClear.h"
#include "runtime/core/app/CPositionRuntime.h"
#include "runtime/core/cards/CPhoneLine.h"
#include "runtime/core/cards/CRtTrcInfo.h"
#include "runtime/keys/core/CRtFunction.h"
#include "tests/runtime_keys/CKeyHandlerTestFixture.h"
#include "tests/support/CCapturingTxThread.h"
#include "tests/support/CTestKeyView.h"

namespace {

using CChannelPatchClearHndlrTest = CKeyHandlerTest;

TEST_F(CChannelPatchClearHndlrTest, PatchClearUnpatchesOnlyTheChannelsStillInItsGroup) {
    constexpr uint8_t kGroup = 5;
    AddCard<CPicInfo>("Console", 3, 4);
    AddCard<CTrcInfo>("Fire", 4, 5);
    AddCard<CTrcInfo>("Police", 4, 6);
    Build();
    dynamic_cast<CRtTrcInfo*>(Card(0x45))->SetPatchGroup(kGroup);
    dynamic_cast<CRtTrcInfo*>(Card(0x46))->SetPatchGroup(kGroup + 1);  // moved on since
    ThePositionRuntime().PatchGroupRegistry().Add(kGroup, ChannelKeyItem(0x45));
    ThePositionRuntime().PatchGroupRegistry().Add(kGroup, ChannelKeyItem(0x46));
    // 0x45 goes in a second time, yet one packet is expected below: a repeated entry must not
    // unpatch the channel twice.
    ThePositionRuntime().PatchGroupRegistry().Add(kGroup, ChannelKeyItem(0x45));

    auto data = std::make_unique<CChannelPatchClear>();
    data->m_wPatchGroup = kGroup;
    data->m_wBindingKind = BIND_NOT_BOUND;
    auto view = std::make_unique<CTestKeyView>(std::move(data));
    CTestKeyView* keyView = view.get();
    CRtFunction key(std::move(view));
    key.CreateHandler(0);
    ASSERT_NE(dynamic_cast<CChannelPatchClearHndlr*>(key.GetHandler()), nullptr);
    CCapturingTxThread tx;
    key.GetHandler()->OnKey(keyView, 1, nullptr, 1);
    key.GetHandler()->OnKey(keyView, 0, nullptr, 1);

    ASSERT_EQ(tx.m_packets.size(), 1U);
    const std::vector<uint8_t>& p = tx.m_packets[0];
    EXPECT_EQ(p[1], 0x45);
    EXPECT_EQ(p[4], 0x4C);
    EXPECT_EQ(p[5], 0x00);  // unpatch
    // The payload is the group (5), the own address 0x0034 with its high byte first, and a zero
    // byte.
    EXPECT_EQ((std::vector<uint8_t>(p.begin() + 7, p.end())),
              (std::vector<uint8_t>{kGroup, 0x00, 0x34, 0x00}));
    ThePositionRuntime().PatchGroupRegistry().RemoveAll();
}

TEST_F(CChannelPatchClearHndlrTest, PatchClearUnpatchesTheTelephoneLinesOfItsGroup) {
    constexpr uint8_t kGroup = 5;
    AddCard<CPicInfo>("Console", 3, 4);
    AddCard<CTrcTelInfo>("TEL 1", 2, 3);
    AddCard<CTrcTelInfo>("TEL 2", 2, 4);
    Build();
    TheCardTable().FindLineByName("TEL 1")->SetPatch(kGroup, 0);
    TheCardTable().FindLineByName("TEL 2")->SetPatch(kGroup + 1, 0);

    auto data = std::make_unique<CChannelPatchClear>();
    data->m_wPatchGroup = kGroup;
    data->m_wBindingKind = BIND_NOT_BOUND;
    CRtFunction key(std::make_unique<CTestKeyView>(std::move(data)));
    key.CreateHandler(0);
    CCapturingTxThread tx;
    key.GetHandler()->OnKey(key.GetKeyView(), 1, nullptr, 1);

    ASSERT_EQ(tx.m_packets.size(), 1U);
    const std::vector<uint8_t>& p = tx.m_packets[0];
    // The low 12 bits hold the card index: 0x23 is cage 2, slot 3, so the command goes to TEL 1
    // and not to TEL 2 at 0x24.
    EXPECT_EQ((p[0] << 8 | p[1]) & 0x0FFF, 0x23);
    // A line's unpatch carries 0 in the place where the channel's unpatch above carries the group.
    EXPECT_EQ((std::vector<uint8_t>(p.begin() + 4, p.end())),
              (std::vector<uint8_t>{0x4C, 0x00, 0x04, 0x00, 0x00, 0x34, 0x00}));
}

}  // namespace
