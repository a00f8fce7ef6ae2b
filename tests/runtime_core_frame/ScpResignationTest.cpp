/*
 * Checks when a position gives up the controlling role and what it then tells the others. A test
 * builds a rack, puts this position in a role and a state, and calls Announce, which returns
 * whether an announcement was made. Build must come first, because the successor is looked for in
 * the built card table. Sent frames and pauses pile up over the calls of one test.
 */
#include "runtime/core/app/CScpResignation.h"

#include <chrono>
#include <vector>

#include <gtest/gtest.h>

#include "model/cards/CPicInfo.h"
#include "runtime/core/cards/CCardTable.h"
#include "runtime/core/cards/CRtPicInfo.h"
#include "tests/runtime_core_frame/FramePacketFixture.h"
#include "tests/support/CardTableTestUtil.h"

namespace {

// Positions in cage 1 at the slots a test names, each ready or not and on a
// leased T1 or not; this position is slot 2 (card index 0x12).
class ScpResignationTest : public FramePacketTest {
protected:
    struct Pos {
        uint16_t slot;
        bool ready;
        int leasedT1;
    };

    void Build(const std::vector<Pos>& positions) {
        CQelMap source;
        for (const Pos& p : positions) {
            CPicInfo* definition =
                AddCardDefinition<CPicInfo>("POS " + std::to_string(p.slot), 1, p.slot, source);
            definition->m_podInfo.m_nLeasedT1 = p.leasedT1;
        }
        m_cards.BuildCardTable(&source);
        for (const Pos& p : positions) {
            // Cage 1 puts slot n at card index 0x10 + n, so slot 4 is 0x14. Readiness is set on
            // the runtime card, which can be fetched only once the table is built, hence the
            // second pass.
            auto* pic = dynamic_cast<CRtPicInfo*>(m_cards.GetCard(0x10 + p.slot));
            ASSERT_NE(pic, nullptr);
            pic->SetReady(p.ready ? 1 : 0);
        }
    }

    void Running(bool scp, bool active, bool temporary) {
        Position().SetState(PS_RUNNING);
        if (scp) {
            Position().SetScp();
        }
        Position().m_nScpActive = active ? 1 : 0;
        if (temporary) {
            Position().SetTemporaryScp();
        }
    }

    bool Announce() {
        // The callback records the delay in place of sleeping, so the 200 ms pause costs no test
        // time.
        CScpResignation scp(Position(), m_cards,
                            [this](std::chrono::milliseconds d) { m_sleeps.push_back(d); });
        return scp.Announce();
    }

    CCardTable m_cards;
    std::vector<std::chrono::milliseconds> m_sleeps;
};

TEST_F(ScpResignationTest, HandsTheRoleToTheFirstOtherReadyPositionWithoutLeasedT1) {
    // Slot 1 is not ready, slot 2 is this position, slot 3 is on a leased
    // T1, slots 4 and 5 are ready: slot 4 (card index 0x14) takes over.
    Build({{1, false, 0}, {2, true, 0}, {3, true, 1}, {4, true, 0}, {5, true, 0}});
    Running(true, true, false);

    EXPECT_TRUE(Announce());
    EXPECT_EQ(Position().IsScpResigned(), 1);
    EXPECT_EQ(Sent(), (std::vector<Bytes>{{0x00, 0x14, 0x00, 0x12, 0x88, 0x20, 0x00}}));
    EXPECT_EQ(m_sleeps, (std::vector<std::chrono::milliseconds>{std::chrono::milliseconds(200)}));
}

TEST_F(ScpResignationTest, TellsAllPositionsWhenNoneCanTakeOver) {
    Build({{1, false, 0}, {2, true, 0}, {3, true, 1}});
    Running(false, false, true);  // the temporary SCP announces too

    EXPECT_TRUE(Announce());
    EXPECT_EQ(Sent(), (std::vector<Bytes>{{0x80, 0x00, 0x00, 0x12, 0x88, 0x10, 0x00}}));
    EXPECT_EQ(m_sleeps.size(), 1U);
}

TEST_F(ScpResignationTest, OnlyARunningControllingPositionAnnounces) {
    struct Case {
        const char* what;
        int state;
        bool scp;
        bool active;
        bool temporary;
    };
    const Case cases[] = {
        {"inactive SCP", PS_RUNNING, true, false, false},
        {"not the SCP", PS_RUNNING, false, true, false},
        {"active SCP in demo mode", PS_DEMO_MODE, true, true, false},
        {"temporary SCP still starting", PS_SYSTEM_START_UP, false, false, true},
    };
    // Slot 4 is ready and not on a leased T1, so a successor exists and a refusal has to come from
    // the role or the state.
    Build({{2, true, 0}, {4, true, 0}});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Running sets the role flags but never clears them, so each case starts from reset
        // globals. It also sets PS_RUNNING, which is why the case's own state is set after it.
        ResetRuntimeGlobals();
        Position().SetOwnAddress(kOwnAddress);
        Running(c.scp, c.active, c.temporary);
        Position().SetState(c.state);
        EXPECT_FALSE(Announce());
        EXPECT_EQ(Position().IsScpResigned(), 0);
    }
    EXPECT_TRUE(Sent().empty());
    EXPECT_TRUE(m_sleeps.empty());
}

}  // namespace
