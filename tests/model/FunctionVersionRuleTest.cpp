#include <gtest/gtest.h>

#include <cstdint>

#include "model/functions/BurstToneLayout.h"
#include "model/functions/FunctionFields.h"

// The layout a stored version DWORD gives under each rule: signed limits for
// the threshold rule, 0 (read none of the own fields) for a version the
// exact rule does not know.
TEST(FunctionVersionRuleTest, LayoutOfStoredVersions) {
    struct Case {
        const char* rule;
        CVersionRule versions;
        uint32_t stored;
        uint32_t layout;
    };
    constexpr uint32_t kMinusOne = 0xFFFFFFFF;
    const Case cases[] = {
        {"unchecked", UncheckedVersion(1), 7, 1},
        {"unchecked", UncheckedVersion(1), kMinusOne, 1},
        {"threshold", VersionThreshold(4), 3, 3},
        {"threshold", VersionThreshold(4), 9, 4},
        {"threshold", VersionThreshold(4), 0, 1},
        {"threshold", VersionThreshold(4), kMinusOne, 1},
        {"threshold", VersionThreshold(4), 0x80000000, 1},
        {"exact", ExactVersions(1, 3), 2, 2},
        {"exact", ExactVersions(1, 3), 0, 0},
        {"exact", ExactVersions(1, 3), 4, 0},
        {"exact", ExactVersions(1, 3), kMinusOne, 0},
        {"exact from 2", ExactVersions(2, 2), 1, 0},
        {"burst tone", CustomVersionRule(3, BurstToneLayout), 3, 3},
        {"burst tone", CustomVersionRule(3, BurstToneLayout), 1, 1},
        {"burst tone", CustomVersionRule(3, BurstToneLayout), 2, 2},
        {"burst tone", CustomVersionRule(3, BurstToneLayout), 0, 2},
        {"burst tone", CustomVersionRule(3, BurstToneLayout), kMinusOne, 2},
        {"burst tone", CustomVersionRule(3, BurstToneLayout), 4, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.versions.LayoutOf(c.stored), c.layout) << c.rule << ", stored " << c.stored;
    }
}
