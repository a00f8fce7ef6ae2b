/*
 * Saves the runtime's volume item to a file and loads it back through CPositionState, checking
 * both the stored values and the work asked of the key handlers. The item is shared state reached
 * through ThePositionRuntime(), so a test changes it there, saves, replaces it and looks at what a
 * load puts back. A CRecordingKeyHost in scope logs each capture, apply and default request as
 * text, which makes their order testable. Unforced saves are limited by time, so the fixture holds
 * a clock that the tests move by hand.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "model/macros/CVolumeMacroItem.h"
#include "platform/FileSystem.h"
#include "platform/TickCount.h"
#include "runtime/core/app/CPositionRuntime.h"
#include "runtime/core/app/CPositionState.h"
#include "tests/support/CClockGuard.h"
#include "tests/support/CPositionRuntimeGuard.h"
#include "tests/support/CRecordingKeyHost.h"
#include "tests/support/CTempDir.h"

namespace {

class LocalVolumesTest : public ::testing::Test {
protected:
    // The item belongs to the runtime and not to the fixture, so it is replaced here to give each
    // test the same starting values.
    void SetUp() override { ThePositionRuntime().LocalVolumeItem() = CVolumeMacroItem(); }

    std::filesystem::path File() const { return m_dir / "VULOCAL.SET"; }

    CPositionRuntimeGuard m_globals;
    CClockGuard m_clock{100000};
    CTempDir m_dir;
    CPositionState m_state;
};

}  // namespace

TEST_F(LocalVolumesTest, SavedItemLoadsBack) {
    CRecordingKeyHost keys;
    m_state.m_nVolumeSavingEnabled = 1;
    CVolumeMacroItem& item = ThePositionRuntime().LocalVolumeItem();
    // These values go straight into the item. The recorded capture leaves them alone, so they are
    // what the file must hold.
    item.m_speakerVolumes[3] = 77;
    item.m_bSimulSelect = 0;
    item.m_bTelephoneOnline = 1;
    item.m_entries[0] = CVolumeMacroItem::PackChannelEntry(0x23, 40, true, false);
    EXPECT_EQ(m_state.SaveLocalVolumes(File(), 1, 1), 1);
    // The digit after VCapture is the third argument of SaveLocalVolumes, here 1.
    EXPECT_EQ(keys.Calls(), (std::vector<std::string>{"VCapture:1"}));

    // Clears the item, so the values checked below can come only from the file.
    ThePositionRuntime().LocalVolumeItem() = CVolumeMacroItem();
    EXPECT_EQ(m_state.LoadLocalVolumes(File()), 1);
    EXPECT_EQ(ThePositionRuntime().LocalVolumeItem().m_speakerVolumes[3], 77);
    EXPECT_EQ(ThePositionRuntime().LocalVolumeItem().m_bSimulSelect, 0);
    EXPECT_EQ(ThePositionRuntime().LocalVolumeItem().m_bTelephoneOnline, 1);
    EXPECT_EQ(ThePositionRuntime().LocalVolumeItem().m_entries[0],
              CVolumeMacroItem::PackChannelEntry(0x23, 40, true, false));
    EXPECT_EQ(ThePositionRuntime().LocalVolumeItem().m_entries.size(), CVolumeMacroItem::kDefaultEntryCount);
}

TEST_F(LocalVolumesTest, UnforcedSavesAreFifteenSecondsApart) {
    CRecordingKeyHost keys;
    m_state.m_nVolumeSavingEnabled = 1;
    EXPECT_EQ(m_state.SaveLocalVolumes(File(), 0, 0), 1);  // the first save is never held back
    // With the file removed, its existence after the next call tells whether that call wrote.
    std::filesystem::remove(File());
    m_clock.AdvanceTicks(5000);
    EXPECT_EQ(m_state.SaveLocalVolumes(File(), 0, 0), 0);
    EXPECT_FALSE(std::filesystem::exists(File()));
    // A forced save ignores the interval but also restarts it, at tick 105000.
    EXPECT_EQ(m_state.SaveLocalVolumes(File(), 1, 0), 1);  // forced
    std::filesystem::remove(File());
    // Now at tick 119999, which is 19999 after the first save but 14999 after the forced one, so
    // the save is held back. One tick more makes exactly 15000 and is enough.
    m_clock.AdvanceTicks(14999);
    EXPECT_EQ(m_state.SaveLocalVolumes(File(), 0, 0), 0);
    m_clock.AdvanceTicks(1);
    EXPECT_EQ(m_state.SaveLocalVolumes(File(), 0, 0), 1);
    EXPECT_TRUE(std::filesystem::exists(File()));
    // Only the saves written capture: a held-back one does no work.
    EXPECT_EQ(keys.Calls(), (std::vector<std::string>{"VCapture:0", "VCapture:0", "VCapture:0"}));
}

TEST_F(LocalVolumesTest, AHeldBackCaptureIsMadeBeforeTheItemIsApplied) {
    CRecordingKeyHost keys;
    m_state.m_nVolumeSavingEnabled = 1;
    ASSERT_EQ(m_state.SaveLocalVolumes(File(), 0, 0), 1);
    m_state.RefreshChannelStatus();  // nothing held back: applied as it is
    m_clock.AdvanceTicks(100);
    // Both calls come too early. The first asks for selections and the second does not, yet the
    // capture made later is VCapture:1, so a later 0 must not cancel the request.
    EXPECT_EQ(m_state.SaveLocalVolumes(File(), 0, 1), 0);
    EXPECT_EQ(m_state.SaveLocalVolumes(File(), 0, 0), 0);
    // The owed capture has to come before VApply. Applied first, the item would still hold the
    // values from before the held-back saves.
    m_state.RefreshChannelStatus();
    m_state.RefreshChannelStatus();  // caught up once
    EXPECT_EQ(keys.Calls(), (std::vector<std::string>{"VCapture:0", "VApply:0", "VSelections", "VCapture:1",
                                                      "VApply:0", "VSelections", "VApply:0", "VSelections"}));
}

TEST_F(LocalVolumesTest, AHeldBackCaptureIsMadeByTheNextWrite) {
    CRecordingKeyHost keys;
    m_state.m_nVolumeSavingEnabled = 1;
    ASSERT_EQ(m_state.SaveLocalVolumes(File(), 0, 0), 1);
    m_clock.AdvanceTicks(100);
    EXPECT_EQ(m_state.SaveLocalVolumes(File(), 0, 1), 0);  // held back, selections asked for
    // The argument here is 0 but the capture is logged as VCapture:1, because the held-back
    // request is merged into this write.
    EXPECT_EQ(m_state.SaveLocalVolumes(File(), 1, 0), 1);  // forced: captures them too
    m_state.RefreshChannelStatus();                        // nothing left to catch up
    EXPECT_EQ(keys.Calls(),
              (std::vector<std::string>{"VCapture:0", "VCapture:1", "VApply:0", "VSelections"}));
}

TEST_F(LocalVolumesTest, NothingHappensWhileSavingIsDisabled) {
    CRecordingKeyHost keys;
    // The fixture leaves m_nVolumeSavingEnabled at its initial value, and that blocks even a
    // forced save before any capture is made.
    EXPECT_EQ(m_state.SaveLocalVolumes(File(), 1, 1), 0);
    EXPECT_FALSE(std::filesystem::exists(File()));
    EXPECT_TRUE(keys.Calls().empty());
}

TEST_F(LocalVolumesTest, UnwritablePathGivesZero) {
    m_state.m_nVolumeSavingEnabled = 1;
    // The folder "missing" does not exist and the save does not create it, so the failure comes
    // back as 0.
    EXPECT_EQ(m_state.SaveLocalVolumes(m_dir / "missing" / "VULOCAL.SET", 1, 0), 0);
}

TEST_F(LocalVolumesTest, MissingOrDamagedFileGivesTheDefaults) {
    CRecordingKeyHost keys;
    // 61 marks a value set by the key handlers' defaults, as opposed to the 0 of a fresh item.
    keys.SetDefaultVolume(61);
    m_state.m_nVolumeSavingEnabled = 1;
    // This 90 goes into the valid file that the damaged ones are cut from. Finding it after a load
    // would mean a partly read item was kept.
    ThePositionRuntime().LocalVolumeItem().m_speakerVolumes[5] = 90;
    ASSERT_EQ(m_state.SaveLocalVolumes(File(), 1, 0), 1);
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(ReadWholeFile(File(), bytes));

    struct Case {
        const char* name;
        std::vector<uint8_t> content;  // empty: no file
    };
    const std::vector<Case> cases = {
        {"missing", {}},
        {"cut in the entries", std::vector<uint8_t>(bytes.begin(), bytes.end() - 3)},
        {"cut in the speakers", std::vector<uint8_t>(bytes.begin(), bytes.begin() + 12)},
        {"entry count past the end",
         [&] {
             // Keeps the first 27 bytes and ends with a count far larger than the data behind it,
             // so the load must fail without trusting the count.
             std::vector<uint8_t> huge(bytes.begin(), bytes.begin() + 27);
             huge.insert(huge.end(), {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F});
             return huge;
         }()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(File());
        if (!c.content.empty()) {
            ASSERT_TRUE(SaveFileAtomically(File(), c.content));
        }
        ThePositionRuntime().LocalVolumeItem() = CVolumeMacroItem();
        keys.Clear();
        // The result is 1 even when the defaults were used, so a caller cannot tell from it
        // whether the file was read.
        EXPECT_EQ(m_state.LoadLocalVolumes(File()), 1);
        EXPECT_EQ(keys.Calls(), (std::vector<std::string>{"VDefaults"}));
        EXPECT_EQ(ThePositionRuntime().LocalVolumeItem().m_speakerVolumes[0], 61);
        EXPECT_EQ(ThePositionRuntime().LocalVolumeItem().m_speakerVolumes[5],
                  0);  // nothing taken from the damaged file
    }
}

TEST_F(LocalVolumesTest, WithoutKeyHandlersTheDefaultsAreAnEmptyItem) {
    // No key host exists in this test. The stray volume and the three entries must both be gone
    // after the load, which shows that the whole item is replaced.
    ThePositionRuntime().LocalVolumeItem().m_speakerVolumes[2] = 9;
    ThePositionRuntime().LocalVolumeItem().m_entries.resize(3);
    EXPECT_EQ(m_state.LoadLocalVolumes(File()), 1);
    EXPECT_EQ(ThePositionRuntime().LocalVolumeItem().m_speakerVolumes[2], 0);
    EXPECT_EQ(ThePositionRuntime().LocalVolumeItem().m_entries.size(), CVolumeMacroItem::kDefaultEntryCount);
}
