#include <gtest/gtest.h>

#include "model/cards/CardServices.h"
#include "runtime/core/app/CPositionRuntime.h"
#include "runtime/core/app/CPositionState.h"
#include "runtime/core/cards/ChannelKey.h"

// A reset builds every global anew in place: references taken before see the
// fresh objects, and the revision check the position state installs is the
// fresh one, not a dangling pointer to the old.
TEST(RuntimeGlobalsTest, ResetKeepsReferencesAndReinstallsTheRevisionCheck) {
    CPositionState& state = ThePositionState();
    CChannelKeyListMap& busy = ThePositionRuntime().LocalBusyMap();
    state.SetOwnAddress(0x0123);
    state.SetState(PS_RUNNING);
    busy.Add(5, ChannelKeyItem(0x0123));
    ThePositionRuntime().LocalVolumeItem().m_speakerVolumes[1] = 77;
    const CCardRevisionCheck* before = TheCardRevisionCheck();
    ASSERT_NE(before, nullptr);

    ResetRuntimeGlobals();

    EXPECT_EQ(&ThePositionState(), &state);
    EXPECT_EQ(state.GetOwnAddress(), 0);
    EXPECT_NE(state.GetState(), PS_RUNNING);
    EXPECT_EQ(busy.GetCount(5), 0);
    EXPECT_NE(ThePositionRuntime().LocalVolumeItem().m_speakerVolumes[1], 77);
    EXPECT_NE(TheCardRevisionCheck(), nullptr);
    // The installed check answers from the fresh state: no revisions read yet.
    EXPECT_TRUE(TheCardRevisionCheck()->IsLatestRevision(1, "999"));
}
