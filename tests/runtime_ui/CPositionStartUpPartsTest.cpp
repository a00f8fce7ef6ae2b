#include <gtest/gtest.h>

#include "model/cards/CPicInfo.h"
#include "runtime/core/CPositionState.h"
#include "runtime/ui/CPositionStartUpParts.h"
#include "tests/support/CRuntimeGlobalsGuard.h"
#include "tests/support/CardTableTestUtil.h"

namespace {

// The ring tone plays at the own position's default ring volume, in tone
// steps of ten percent; without an own position card at level 0.
TEST(CPositionStartUpPartsTest, TheRingLevelIsTheOwnPositionsDefaultRingVolume) {
    CRuntimeGlobalsGuard globals;
    CPositionStartUpParts parts;
    EXPECT_EQ(parts.GetRingLevel(), 0);

    AddCardDefinition<CPicInfo>("Console", 3, 4);
    AddCardDefinition<CPicInfo>("Other", 3, 5)->m_podInfo.m_nRingVolumeDefault = 100;
    TheCardTable().BuildCardTable(&TheCardTable());
    ThePositionState().SetOwnAddress(0x0034);
    EXPECT_EQ(parts.GetRingLevel(), 4);  // the default 40 %

    auto* runtime = dynamic_cast<CPicInfo*>(TheCardTable().GetCard(0x34));
    ASSERT_NE(runtime, nullptr);
    runtime->m_podInfo.m_nRingVolumeDefault = 75;
    EXPECT_EQ(parts.GetRingLevel(), 8);
}

}  // namespace
