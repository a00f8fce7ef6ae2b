/*
 * Pushes a rectangle back inside the area first and then, if the grid applies, aligns it in one of
 * two ways: a resize handle moves just its own edges, while any other code shifts the whole
 * rectangle and keeps its size. Both ways step back one grid line when rounding has carried the
 * right or bottom edge past the area.
 */
#include "editor/shell/design/SnapRect.h"

namespace {

// Halves round up for values from 0: with step 10, 14 gives 10 and 15 gives 20.
int Nearest(int value, int step) {
    return ((value + step / 2) / step) * step;
}

}  // namespace

CHandleEdges HandleEdges(int code) {
    switch (code) {
        case 2:
            return {true, true, false, false};
        case 3:
            return {true, false, false, true};
        case 4:
            return {false, false, true, true};
        case 5:
            return {false, true, true, false};
        case 6:
            return {false, false, true, false};
        case 7:
            return {false, false, false, true};
        case 8:
            return {true, false, false, false};
        case 9:
            return {false, true, false, false};
        default:
            return {};
    }
}

void SnapRect(CRect& rect, int code, const CSnapGrid& grid) {
    const int w = grid.areaWidth;
    const int h = grid.areaHeight;
    // Right is handled before left, and bottom before top, so an oversized rectangle ends at 0 and
    // overhangs the far side.
    if (rect.right > w) {
        rect = rect.Offset(w - rect.right, 0);
    }
    if (rect.left < 0) {
        rect = rect.Offset(-rect.left, 0);
    }
    if (rect.bottom > h) {
        rect = rect.Offset(0, h - rect.bottom);
    }
    if (rect.top < 0) {
        rect = rect.Offset(0, -rect.top);
    }
    if (!grid.snap || !grid.gridShown || grid.gridX <= 0 || grid.gridY <= 0) {
        return;
    }
    const int gx = grid.gridX;
    const int gy = grid.gridY;
    const int l = Nearest(rect.left, gx);
    const int t = Nearest(rect.top, gy);
    int r = Nearest(rect.right, gx);
    int b = Nearest(rect.bottom, gy);
    // With w 635 and gx 10, a right edge at 635 rounds to 640 and comes back to 630.
    if (r > w) {
        r -= gx;
    }
    if (b > h) {
        b -= gy;
    }
    const CHandleEdges edges = HandleEdges(code);
    if (!edges.Any()) {
        rect = rect.Offset(l - rect.left, t - rect.top);
        if (rect.right > w && l > 0) {
            rect = rect.Offset(-gx, 0);
        }
        if (rect.bottom > h && rect.top > 0) {
            rect = rect.Offset(0, -gy);
        }
        return;
    }
    rect.left = edges.left ? l : rect.left;
    rect.top = edges.top ? t : rect.top;
    rect.right = edges.right ? r : rect.right;
    rect.bottom = edges.bottom ? b : rect.bottom;
}
