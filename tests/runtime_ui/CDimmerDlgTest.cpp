/*
 * Checks the black full-screen window that dims the display and reports input to its notification
 * host. Clicks, keys, a close request and large enough moves become posts, which the log keeps as
 * text for comparison. Neither keys nor close() hide the window; an explicit hide does, and it
 * also makes the dimmer forget where the pointer was.
 */
#include "runtime/ui/CDimmerDlg.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QTest>

#include "model/RuntimeServices.h"

namespace {

// What the dimmer posts, as "id:data".
class CDimmerPostLog : public CNotificationHost {
public:
    std::vector<std::string> posts;
    void PostNotification(uint32_t id, intptr_t param) override {
        posts.push_back(std::to_string(id) + ":" + std::to_string(param));
    }
};

class CDimmerDlgTest : public testing::Test {
protected:
    void Show() {
        dimmer.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dimmer));
    }

    // Declared before the dimmer, which is built with it and posts to it: members are destroyed in
    // reverse order, so the log outlives the dimmer.
    CDimmerPostLog log;
    CDimmerDlg dimmer{1, log};
};

TEST_F(CDimmerDlgTest, CoversTheScreenBlackWithTheLevelsAlpha) {
    EXPECT_EQ(dimmer.objectName(), QStringLiteral("180"));
    EXPECT_TRUE(dimmer.windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_TRUE(dimmer.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_EQ(dimmer.geometry(), QGuiApplication::primaryScreen()->geometry());
    EXPECT_EQ(dimmer.cursor().shape(), Qt::BlankCursor);
    EXPECT_TRUE(dimmer.isHidden());

    struct SCase {
        int level;
        int alpha;
    };
    // Levels 0 to 3 have an alpha of their own; 7 and -1 fall back to level 1's 127, an opacity of
    // 127 / 255 or about 0.498.
    for (const SCase c :
         {SCase{0, 51}, SCase{1, 127}, SCase{2, 165}, SCase{3, 204}, SCase{7, 127}, SCase{-1, 127}}) {
        EXPECT_EQ(CDimmerDlg::AlphaForLevel(c.level), c.alpha) << c.level;
        CDimmerDlg levelled(c.level, log);
        EXPECT_DOUBLE_EQ(levelled.windowOpacity(), c.alpha / 255.0) << c.level;
    }

    QImage picture(dimmer.size(), QImage::Format_RGB32);
    picture.fill(Qt::white);
    dimmer.render(&picture);
    EXPECT_EQ(picture.pixel(10, 10), qRgb(0, 0, 0));
    EXPECT_EQ(picture.pixel(picture.width() - 1, picture.height() - 1), qRgb(0, 0, 0));
}

TEST_F(CDimmerDlgTest, ClicksPostTheirScreenPointAndKeysOnlyWake) {
    Show();
    QTest::mouseClick(&dimmer, Qt::LeftButton, {}, QPoint(300, 200));
    QTest::mouseClick(&dimmer, Qt::RightButton, {}, QPoint(5, 1000));
    // The point travels in one number, x times 65536 plus y: (300, 200) gives 19661000 and (5,
    // 1000) gives 328680.
    EXPECT_EQ(log.posts, (std::vector<std::string>{"32926:" + std::to_string(300 * 65536 + 200),
                                                   "32928:" + std::to_string(5 * 65536 + 1000)}));

    // Escape, Enter and any other key are input like a move; none closes it.
    log.posts.clear();
    QTest::keyClick(&dimmer, Qt::Key_Escape);
    QTest::keyClick(&dimmer, Qt::Key_Return);
    QTest::keyClick(&dimmer, Qt::Key_A);
    dimmer.close();
    // Three key clicks and the refused close make the four posts.
    EXPECT_EQ(log.posts, std::vector<std::string>(4, "32927:0"));
    EXPECT_TRUE(dimmer.isVisible());
}

TEST_F(CDimmerDlgTest, OnlyMovesOfMoreThanFivePixelsWake) {
    Show();
    // The first move after showing only marks where the pointer is.
    QTest::mouseMove(&dimmer, QPoint(100, 100));
    QTest::mouseMove(&dimmer, QPoint(103, 100));
    QTest::mouseMove(&dimmer, QPoint(103, 104));  // 5 px from the mark: not more than 5
    EXPECT_TRUE(log.posts.empty());
    // The distance is taken from the mark at (100, 100), not from the last move: it is 6 px here,
    // while the step from (103, 104) is only 5.
    QTest::mouseMove(&dimmer, QPoint(106, 100));
    EXPECT_EQ(log.posts, std::vector<std::string>{"32927:0"});
    // The mark moved with the post: 3 px from there is nothing again.
    QTest::mouseMove(&dimmer, QPoint(109, 100));
    EXPECT_EQ(log.posts.size(), 1U);

    // Shown again, the first move marks anew.
    dimmer.hide();
    Show();
    log.posts.clear();
    // Far from the old mark at (106, 100), so a mark kept over the hide would post here.
    QTest::mouseMove(&dimmer, QPoint(400, 400));
    EXPECT_TRUE(log.posts.empty());
}

}  // namespace
