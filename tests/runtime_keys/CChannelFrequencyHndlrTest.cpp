#include "runtime/keys/radio/CChannelFrequencyHndlr.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "model/cards/CTrcInfo.h"
#include "model/functions/CChannelFrequency.h"
#include "runtime/core/cards/CRtTrcInfo.h"
#include "runtime/keys/core/CRtFunction.h"
#include "tests/runtime_keys/CKeyHandlerTestFixture.h"
#include "tests/support/CCapturingTxThread.h"
#include "tests/support/CTestKeyView.h"

namespace {

constexpr int kChannel = 0x45;

class CChannelFrequencyHndlrTest : public CKeyHandlerTest {
protected:
    void SetUpChannel(bool local) {
        AddCard<CPicInfo>("Console", 3, 4);
        auto* trc = AddCard<CTrcInfo>("Fire", 4, 5);
        trc->m_nMaxFrequencies = 3;
        trc->m_nLocalFreqChange = local ? 1 : 0;
        Build();
        m_trc = dynamic_cast<CRtTrcInfo*>(Card(kChannel));
        ASSERT_NE(m_trc, nullptr);
    }
    // A frequency key for setting n on the channel.
    std::unique_ptr<CRtFunction> Key(uint16_t n) {
        auto data = std::make_unique<CChannelFrequency>();
        data->m_wFrequency = n;
        data->m_wBindingKind = BIND_TRC;
        data->m_card.m_wCage = 4;
        data->m_card.m_wSlot = 5;
        auto key = std::make_unique<CRtFunction>(std::make_unique<CTestKeyView>(std::move(data)));
        key->CreateHandler(0);
        return key;
    }
    static int Press(CRtFunction& key, int event) {
        if (key.GetHandler()->CanPress(event) == 0) {
            return 0;
        }
        return key.GetHandler()->OnKey(key.GetKeyView(), event, nullptr, 1);
    }

    CCapturingTxThread m_tx;
    CRtTrcInfo* m_trc = nullptr;
};

TEST_F(CChannelFrequencyHndlrTest, RotateStepsThroughTheChannelsFrequenciesAndWraps) {
    SetUpChannel(true);
    auto rotate = Key(0);
    ASSERT_NE(dynamic_cast<CChannelFrequencyHndlr*>(rotate->GetHandler()), nullptr);
    std::vector<int> seen;
    for (int i = 0; i < 3; ++i) {
        Press(*rotate, 1);
        Press(*rotate, 0);
        seen.push_back(m_trc->GetFrequency());
    }
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 0}));
    EXPECT_TRUE(m_tx.m_packets.empty());  // kept by the console itself
}

TEST_F(CChannelFrequencyHndlrTest, ACommandedChangeSends66AndKeepsTheTargetWithoutAReport) {
    SetUpChannel(false);
    auto second = Key(2);
    Press(*second, 1);
    ASSERT_FALSE(m_tx.m_packets.empty());
    const std::vector<uint8_t>& p = m_tx.m_packets[0];
    ASSERT_EQ(p.size(), 8U);
    EXPECT_EQ((p[0] << 8 | p[1]) & 0x0FFF, kChannel);
    EXPECT_EQ(p[4], 0x42);
    EXPECT_EQ(p[5], 0x00);
    EXPECT_EQ(p[6], 1);
    EXPECT_EQ(p[7], 1);  // frequency 2, counted from 0
    EXPECT_EQ(m_trc->GetFrequency(), 1);
}

TEST_F(CChannelFrequencyHndlrTest, AFrequencyTheChannelDoesNotHaveIsRefused) {
    SetUpChannel(true);
    auto fifth = Key(5);
    EXPECT_EQ(Press(*fifth, 1), 0);
    EXPECT_EQ(m_messages.m_codes, (std::vector<int>{340}));
    EXPECT_EQ(m_trc->GetFrequency(), 0);
}

}  // namespace
