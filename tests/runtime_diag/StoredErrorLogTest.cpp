// The error log read from hand-built files (tests/model/data/errorlog, made by
// make_fixtures.py there): a whole file loads its header and records; a
// damaged one is logged once with its path and gives an empty log, or, when
// only cut short, the whole records it holds.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "runtime/diag/CErrorLog.h"
#include "tests/support/CLogCapture.h"

namespace fs = std::filesystem;

namespace {

std::string Describe(const CErrorLog& log) {
    std::string text = std::to_string(log.GetCount()) + "," + std::to_string(log.GetWritePosition()) + ";";
    for (int i = 0; i < 3; ++i) {
        const CErrorRecord r = *log.GetRecord(i);
        text += std::to_string(r.code) + "," + std::to_string(r.detail) + "," + std::to_string(r.location) +
                "," + std::to_string(r.raisedAt) + "," + std::to_string(r.active) + "," +
                std::to_string(r.clearedAt) + ";";
    }
    return text;
}

}  // namespace

TEST(StoredErrorLogTest, WholeFilesLoadAndDamagedOnesAreLoggedOnce) {
    const char* dataDir = std::getenv("VEXL_TEST_DATA_DIR");
    ASSERT_NE(dataDir, nullptr) << "VEXL_TEST_DATA_DIR names the folder of the stored-format files";
    const std::string twoRecords = "401,3,291,1700000000,0,0;12,0,-1,1700000100,0,1700000200;";
    // An empty log is the filler record throughout.
    const std::string empty = "0,0;601,0,0,0,0,0;601,0,0,0,0,0;601,0,0,0,0,0;";
    struct Case {
        const char* m_file;
        bool m_bComplete;
        std::string m_loaded;
    };
    const Case cases[] = {
        // Errors of an earlier run load inactive.
        {"v1-two-records.log", true, "2,2;" + twoRecords + "0,0,0,0,0,0;"},
        {"damaged-count-past-ring.log", false, empty},
        {"damaged-next-past-ring.log", false, empty},
        {"damaged-no-header.log", false, empty},
        {"damaged-cut.log", false, "2,2;401,3,291,1700000000,0,0;0,0,0,0,0,0;0,0,0,0,0,0;"},
    };
    CLogCapture capture;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_file);
        const fs::path path = fs::path(dataDir) / "errorlog" / c.m_file;
        ASSERT_TRUE(fs::exists(path));
        CErrorLog log;
        EXPECT_EQ(log.LoadFrom(path), c.m_bComplete);
        EXPECT_EQ(Describe(log), c.m_loaded);
        const std::vector<std::string> lines = capture.Take();
        ASSERT_EQ(lines.size(), c.m_bComplete ? 0u : 1u);
        if (!c.m_bComplete) {
            EXPECT_NE(lines[0].find(path.string()), std::string::npos) << lines[0];
        }
    }
}
