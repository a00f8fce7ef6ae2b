// The position's settings files read from hand-built files
// (tests/model/data/settings, made by make_fixtures.py there): the
// diagnostics settings, the local volumes and the software revisions. A
// damaged file is logged once with its path; the diagnostics settings then
// stay as they were, the local volumes fall back to their defaults and no
// revision is checked.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "model/macros/CVolumeMacroItem.h"
#include "runtime/core/app/CPositionRuntime.h"
#include "runtime/core/app/CPositionState.h"
#include "tests/support/CLogCapture.h"

namespace fs = std::filesystem;

namespace {

std::string DescribeDiagSettings(const CPositionState& state) {
    std::string text;
    for (int i = 0; i < CPositionState::kDiagSettingsSize / 4; ++i) {
        text += std::to_string(state.GetDiagSetting(i)) + ",";
    }
    return text;
}

std::string DescribeVolumes(const CVolumeMacroItem& item) {
    std::string text;
    for (const uint8_t volume : item.m_speakerVolumes) {
        text += std::to_string(volume) + " ";
    }
    text += std::to_string(item.m_bSimulSelect) + "," + std::to_string(item.m_bTelephoneOnline) + "," +
            std::to_string(item.m_entries.size());
    for (size_t i = 0; i < std::min<size_t>(item.m_entries.size(), 2); ++i) {
        text += "," + std::to_string(item.m_entries[i]);
    }
    return text;
}

class StoredSettingsTest : public testing::Test {
protected:
    void SetUp() override {
        const char* dataDir = std::getenv("VEXL_TEST_DATA_DIR");
        ASSERT_NE(dataDir, nullptr) << "VEXL_TEST_DATA_DIR names the folder of the stored-format files";
        m_folder = fs::path(dataDir) / "settings";
        ThePositionRuntime().LocalVolumeItem() = CVolumeMacroItem();
    }
    void TearDown() override { ThePositionRuntime().LocalVolumeItem() = CVolumeMacroItem(); }

    // Exactly one line, naming the file, since the last look.
    void ExpectLoggedOnce(const fs::path& file) {
        const std::vector<std::string> log = m_log.Take();
        ASSERT_EQ(log.size(), 1u);
        EXPECT_NE(log[0].find(file.string()), std::string::npos) << log[0];
    }

    fs::path m_folder;
    CLogCapture m_log;
    CPositionState m_state;
};

}  // namespace

TEST_F(StoredSettingsTest, DiagnosticsSettingsLoadAndAShortFileChangesNothing) {
    ASSERT_EQ(m_state.LoadDiagSettings((m_folder / "diagset-v1.set").string()), 1);
    EXPECT_EQ(DescribeDiagSettings(m_state), "1,0,1,0,0,1,7,8,9,");
    EXPECT_TRUE(m_log.Take().empty());

    const fs::path damaged = m_folder / "damaged-diagset-short.set";
    EXPECT_EQ(m_state.LoadDiagSettings(damaged.string()), 0);
    EXPECT_EQ(DescribeDiagSettings(m_state), "1,0,1,0,0,1,7,8,9,");
    ExpectLoggedOnce(damaged);
}

TEST_F(StoredSettingsTest, LocalVolumesOfEachVersionLoadAndADamagedFileGivesTheDefaults) {
    const std::string defaults = DescribeVolumes(CVolumeMacroItem());
    struct Case {
        const char* m_file;
        std::string m_loaded;  // empty: the defaults, and the file logged
    };
    const Case cases[] = {
        {"vulocal-v3.set", "60 60 60 60 60 60 60 60 60 60 60 60 60 60 60 0,1,2,2150105123,1073742081"},
        // The first version has no flag words: both read as 0.
        {"vulocal-v1.set", "30 40 0 0 0 0 0 0 0 0 0 0 0 0 0 0,0,1,66"},
        {"damaged-vulocal-cut.set", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_file);
        ThePositionRuntime().LocalVolumeItem() = CVolumeMacroItem();
        ThePositionRuntime().LocalVolumeItem().m_speakerVolumes[0] = 99;  // must not survive any load
        const fs::path file = m_folder / c.m_file;
        ASSERT_TRUE(fs::exists(file));
        EXPECT_EQ(m_state.LoadLocalVolumes(file), 1);
        if (c.m_loaded.empty()) {
            EXPECT_EQ(DescribeVolumes(ThePositionRuntime().LocalVolumeItem()), defaults);
            ExpectLoggedOnce(file);
        } else {
            EXPECT_EQ(DescribeVolumes(ThePositionRuntime().LocalVolumeItem()), c.m_loaded);
            EXPECT_TRUE(m_log.Take().empty());
        }
    }
}

TEST_F(StoredSettingsTest, SoftwareRevisionsNeedAllTheirLines) {
    // Lines end as the editor's system wrote them, with a carriage return.
    m_state.LoadSoftwareRevisions((m_folder / "qelsoft-v1.rev").string());
    EXPECT_TRUE(m_state.AreRevisionsRead());
    EXPECT_EQ(m_state.IsLatestRevision(1, "123"), 1);
    EXPECT_EQ(m_state.IsLatestRevision(1, "124"), 0);
    EXPECT_TRUE(m_log.Take().empty());

    const fs::path damaged = m_folder / "damaged-qelsoft-seven-lines.rev";
    m_state.LoadSoftwareRevisions(damaged.string());
    EXPECT_FALSE(m_state.AreRevisionsRead());
    ExpectLoggedOnce(damaged);
}
