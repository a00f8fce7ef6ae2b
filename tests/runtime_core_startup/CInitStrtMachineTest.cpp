#include <gtest/gtest.h>

#include "runtime/core/startup/CInitStatusDisplay.h"
#include "runtime/core/startup/CInitStrtProcessHndlr.h"
#include "runtime/core/startup/CInitStrtThread.h"
#include "tests/support/CFakeBackgroundDiagnostics.h"
#include "tests/support/CFakeInitStatusDisplay.h"
#include "tests/support/CFakeStartUpTiming.h"

TEST(InitActivityTextTest, NamesEveryActivityAndNothingBeyond) {
    EXPECT_EQ(InitActivityText(0), "Searching For Other Positions");
    EXPECT_EQ(InitActivityText(6), "Waiting For Computer Interface Card");
    EXPECT_EQ(InitActivityText(11), "CAM Rebooting");
    EXPECT_EQ(InitActivityText(12), "");
    EXPECT_EQ(InitActivityText(-1), "");
}
