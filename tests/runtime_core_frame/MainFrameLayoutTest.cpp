/*
 * Checks how the main window's rectangle, its on-top flag and the area left for screens follow
 * from the profile file and the screen size. A CMainFrameLayout takes its values from a CProfile
 * when it is made and then only computes, so the tests write a file, build a layout and compare
 * rectangles. An empty optional means that the layout leaves the window's size alone.
 */
#include "runtime/core/app/CMainFrameLayout.h"

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "platform/CProfile.h"
#include "tests/support/CTempDir.h"

namespace {

const QSize kScreen(1920, 1080);

class MainFrameLayoutTest : public ::testing::Test {
protected:
    // The temporary stream closes at the end of its statement, so the text is on disk before a
    // profile is built on the path. An earlier file is overwritten.
    CProfile ProfileWith(const std::string& text) {
        std::ofstream(m_dir / "kelvont.ini") << text;
        return CProfile(m_dir / "kelvont.ini");
    }
    // Same path, but the test has written nothing there.
    CProfile Missing() { return CProfile(m_dir / "kelvont.ini"); }

    CTempDir m_dir;
};

TEST_F(MainFrameLayoutTest, WithoutProfileTakesFullWidthHalfHeightAndStaysOnTop) {
    const CProfile profile = Missing();
    const CMainFrameLayout layout(profile);
    EXPECT_TRUE(layout.IsAlwaysOnTop());
    EXPECT_TRUE(layout.IsHalfScreen());
    // The window is created at full screen size whatever the profile says; the cut to 1080 / 2 =
    // 540 comes with the resize.
    EXPECT_EQ(CMainFrameLayout::CreateRect(kScreen), QRect(0, 0, 1920, 1080));
    EXPECT_EQ(layout.ResizedRect(kScreen), QRect(0, 0, 1920, 540));
    // A screen's frame does not move the main window itself without the
    // file; the window gets a full-screen resize, which the rule above cuts
    // to half the height.
    EXPECT_EQ(layout.ChildFrameMainRect(kScreen), std::nullopt);
}

TEST_F(MainFrameLayoutTest, ProfileKeysGiveTheWindow) {
    struct Case {
        const char* profile;
        std::optional<QRect> resized;
        bool onTop;
    };
    // A height of 0 counts as not set and falls back to half the screen, and a missing width means
    // full width. Only halfscreen=1, or no such key, keeps the rule: 0 and 2 both switch it off,
    // even with a height given. Likewise alwaysontop=2 counts as off.
    const Case cases[] = {
        {"[zqtrun]\nzqtheight=300\nwidth=800\n", QRect(0, 0, 800, 300), true},
        {"[zqtrun]\nzqtheight=0\n", QRect(0, 0, 1920, 540), true},
        {"[zqtrun]\nhalfscreen=1\nwidth=1024\n", QRect(0, 0, 1024, 540), true},
        {"[zqtrun]\nhalfscreen=0\nzqtheight=300\n", std::nullopt, true},
        {"[zqtrun]\nhalfscreen=2\n", std::nullopt, true},
        {"[screen]\nalwaysontop=0\n", QRect(0, 0, 1920, 540), false},
        {"[screen]\nalwaysontop=2\n", QRect(0, 0, 1920, 540), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.profile);
        const CProfile profile = ProfileWith(c.profile);
        const CMainFrameLayout layout(profile);
        EXPECT_EQ(layout.ResizedRect(kScreen), c.resized);
        // Once a file exists, opening a screen's frame gives the same rectangle as a resize.
        EXPECT_EQ(layout.ChildFrameMainRect(kScreen), c.resized);
        EXPECT_EQ(layout.IsAlwaysOnTop(), c.onTop);
    }
}

TEST_F(MainFrameLayoutTest, ScreenAreaLiesBetweenTheBarsClippedToTheWindowArea) {
    const CProfile half = Missing();
    const CMainFrameLayout halfLayout(half);
    // Half-screen: the client is cut to 1920 x 540 before the bars count.
    EXPECT_EQ(halfLayout.ScreenArea(QRect(0, 0, 1920, 540), 46, 20, kScreen), QRect(0, 46, 1920, 474));
    // The bars alone would leave 1080 - 46 - 20 = 1014 rows from 46 on. The cut at row 540 ends
    // the area earlier, so 540 - 46 = 494 remain and the bottom bar takes nothing.
    EXPECT_EQ(halfLayout.ScreenArea(QRect(0, 0, 1920, 1080), 46, 20, kScreen), QRect(0, 46, 1920, 494));
    EXPECT_EQ(halfLayout.ScreenArea(QRect(0, 0, 2500, 540), 0, 0, kScreen), QRect(0, 0, 1920, 540));

    const CProfile full = ProfileWith("[zqtrun]\nhalfscreen=0\n");
    const CMainFrameLayout fullLayout(full);
    // Without the half-screen rule both bars count in full: 1080 - 46 - 20 = 1014.
    EXPECT_EQ(fullLayout.ScreenArea(QRect(0, 0, 1920, 1080), 46, 20, kScreen), QRect(0, 46, 1920, 1014));
    EXPECT_EQ(fullLayout.ScreenArea(QRect(0, 0, 2000, 1200), 0, 0, kScreen), QRect(0, 0, 1920, 1080));
}

// A layout reads the profile once, so one computation (a resize, a screen
// frame opened) costs one read of the file; a change reaches the next layout.
TEST_F(MainFrameLayoutTest, ReadsTheProfileOnceWhenMade) {
    const CProfile profile = ProfileWith("[zqtrun]\nzqtheight=300\nwidth=800\n");
    const CMainFrameLayout layout(profile);
    // Either change would show if the layout went back to the file: the resize would give no
    // rectangle and the on-top flag would drop.
    ASSERT_TRUE(profile.WriteInt("zqtrun", "halfscreen", 0));
    ASSERT_TRUE(profile.WriteInt("screen", "alwaysontop", 0));
    EXPECT_EQ(layout.ResizedRect(kScreen), QRect(0, 0, 800, 300));
    EXPECT_EQ(layout.ScreenArea(QRect(0, 0, 1920, 1080), 0, 0, kScreen), QRect(0, 0, 800, 300));
    EXPECT_TRUE(layout.IsAlwaysOnTop());

    // Whether the file existed is remembered too; a lookup now would give no rectangle.
    std::filesystem::remove(profile.Path());
    EXPECT_EQ(layout.ChildFrameMainRect(kScreen), QRect(0, 0, 800, 300));

    // A new layout finds no file and returns to the defaults, so the two changes written above are
    // gone as well.
    const CMainFrameLayout next(profile);
    EXPECT_EQ(next.ChildFrameMainRect(kScreen), std::nullopt);
    EXPECT_EQ(next.ResizedRect(kScreen), QRect(0, 0, 1920, 540));
}

}  // namespace
