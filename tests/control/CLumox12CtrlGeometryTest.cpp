#include <gtest/gtest.h>

#include "control/CLumox12Ctrl.h"
#include "drawing/CRecordingCanvas.h"

namespace {

TEST(CLumox12CtrlGeometryTest, BandedTextAreaFollowsBorderAndBevel) {
    CLumox12Ctrl ctrl;
    CRecordingCanvas canvas;
    ctrl.OnDraw(canvas, CRect{0, 0, 80, 40});
    EXPECT_EQ(ctrl.BoundsRect(), (CRect{0, 0, 80, 40}));
    EXPECT_EQ(ctrl.TextRect(), (CRect{10, 10, 71, 31}));
}

}  // namespace
