/*
 * Checks dragging a popup by its outline: Begin stores the rectangle and the press point, Move
 * shifts the outline by the mouse's steps and limits it to the screen area, and End gives the
 * frame's final place within the main window's own, tighter limits. The object holds one drag at a
 * time, and Move and End have an effect only between Begin and End.
 */
#include "runtime/core/app/CPopupDrag.h"

#include <gtest/gtest.h>

namespace {

// A main window of 1024 x 768 whose screen area lies between a 46-pixel
// caption bar and a 20-pixel bottom bar.
const QRect kMainWindow(0, 0, 1024, 768);
// 768 - 46 - 20 = 702 rows, so the area ends at row 748.
const QRect kArea(0, 46, 1024, 702);
const QRect kPopup(300, 200, 200, 150);

TEST(PopupDragTest, OneDragAtATime) {
    CPopupDrag drag;
    EXPECT_FALSE(drag.IsDragging());
    ASSERT_TRUE(drag.Begin(kPopup, QPoint(350, 210)));
    // The refused second start must not replace the outline or the press point of the running
    // drag.
    EXPECT_FALSE(drag.Begin(QRect(0, 0, 10, 10), QPoint(1, 1)));
    EXPECT_EQ(drag.Outline(), kPopup);
    drag.End(kMainWindow);
    EXPECT_FALSE(drag.IsDragging());
    EXPECT_TRUE(drag.Begin(kPopup, QPoint(350, 210)));
}

TEST(PopupDragTest, OutlineFollowsTheMouseButStaysReachable) {
    struct Case {
        const char* what;
        QPoint to;         // from the press point (350, 210)
        QPoint outlineAt;  // top left of the outline after the move
    };
    // The limits let the outline leave the area until just its edge touches: with a width of 200
    // the leftmost x is 0 - 200 = -200, the rightmost 1024. "Just left" moves by -140 - 350 = -490
    // to x = -190, which is within the limit and stays as it is.
    const Case cases[] = {
        {"inside", QPoint(360, 230), QPoint(310, 220)},
        {"far left: right edge on the area's left", QPoint(-1000, 210), QPoint(-200, 200)},
        {"just left: right edge still inside", QPoint(-140, 210), QPoint(-190, 200)},
        {"far right: left edge on the area's right", QPoint(5000, 210), QPoint(1024, 200)},
        {"above: top on the area's top", QPoint(350, -500), QPoint(300, 46)},
        {"below: top on the area's bottom", QPoint(350, 2000), QPoint(300, 748)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CPopupDrag drag;
        drag.Begin(kPopup, QPoint(350, 210));
        const QRect moved = drag.Move(c.to, kArea);
        EXPECT_EQ(moved.topLeft(), c.outlineAt);
        EXPECT_EQ(moved.size(), kPopup.size());
    }
}

TEST(PopupDragTest, MovesAddUpFromTheLastKeptPoint) {
    CPopupDrag drag;
    drag.Begin(kPopup, QPoint(350, 210));
    drag.Move(QPoint(-1000, 210), kArea);  // stopped at x -200
    // The next step counts from the last point, not from where the outline
    // would have been.
    EXPECT_EQ(drag.Move(QPoint(-990, 220), kArea).topLeft(), QPoint(-190, 210));
}

TEST(PopupDragTest, ReleasePlacesTheFrameWithinLimits) {
    struct Case {
        const char* what;
        QPoint to;
        QPoint frameAt;  // in main-window client coordinates
    };
    // End limits what Move has already limited: x to between 10 and 1024 - 50 = 974, y to between
    // 50 and 768 - 50 = 718. Far left, for example, the outline stands at -200 and the frame lands
    // at 10.
    const Case cases[] = {
        {"inside", QPoint(360, 230), QPoint(310, 220)},
        {"not moved: stays where it was", QPoint(350, 210), QPoint(300, 200)},
        {"far left: at least 10 from the left", QPoint(-1000, 210), QPoint(10, 200)},
        {"far right: 50 inside the right edge", QPoint(5000, 210), QPoint(974, 200)},
        {"top: at least 50 from the top", QPoint(350, -500), QPoint(300, 50)},
        {"bottom: 50 inside the bottom", QPoint(350, 2000), QPoint(300, 718)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CPopupDrag drag;
        drag.Begin(kPopup, QPoint(350, 210));
        drag.Move(c.to, kArea);
        EXPECT_EQ(drag.End(kMainWindow), c.frameAt);
        EXPECT_FALSE(drag.IsDragging());
    }
}

// Without a drag the results are a null rectangle and the point (0, 0), so a caller has to ask
// IsDragging to tell that from a real position.
TEST(PopupDragTest, MoveAndReleaseWithoutADragDoNothing) {
    CPopupDrag drag;
    EXPECT_EQ(drag.Move(QPoint(5, 5), kArea), QRect());
    EXPECT_EQ(drag.End(kMainWindow), QPoint());
    EXPECT_FALSE(drag.IsDragging());
}

}  // namespace
