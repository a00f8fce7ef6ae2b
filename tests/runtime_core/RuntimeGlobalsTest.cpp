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

namespace {

struct CCountedPart : CRuntimePart {
    int resets = 0;
    void Reset() override { ++resets; }
};
struct COtherPart : CRuntimePart {};

}  // namespace

// A part is built once per runtime and found again (through its cache slot)
// as the same object; another runtime has its own; a reset keeps the part
// and resets it.
TEST(RuntimeGlobalsTest, APartIsOnePerRuntimeAndKeptThroughAReset) {
    {
        CPositionRuntime first;
        CCountedPart& part = first.Part<CCountedPart>();
        EXPECT_EQ(&first.Part<CCountedPart>(), &part);
        EXPECT_NE(static_cast<CRuntimePart*>(&first.Part<COtherPart>()), static_cast<CRuntimePart*>(&part));
        {
            CPositionRuntime second;
            CCountedPart& secondPart = second.Part<CCountedPart>();
            EXPECT_NE(&secondPart, &part);
            EXPECT_EQ(&second.Part<CCountedPart>(), &secondPart);
        }
        first.Reset();
        EXPECT_EQ(part.resets, 1);
        EXPECT_EQ(&first.Part<CCountedPart>(), &part);
    }
    // The runtimes above took the card services over; give them back to the
    // program's own.
    InstallCardNameLookup(&ThePositionRuntime().CardTable());
    ResetRuntimeGlobals();
    EXPECT_NE(TheCardRevisionCheck(), nullptr);
    EXPECT_EQ(TheCardNameLookup(), &ThePositionRuntime().CardTable());
}
