#pragma once

#include "editor/shell/design/RectOps.h"

// The grid of a design view and the screen area keys must stay in.
struct CSnapGrid {
    int gridX = 10;
    int gridY = 10;
    bool snap = true;
    bool gridShown = true;
    int areaWidth = 0;
    int areaHeight = 0;
};

// The edges that the handle of a pointer code (2 to 9) moves; none for any
// other code.
struct CHandleEdges {
    bool left = false;
    bool top = false;
    bool right = false;
    bool bottom = false;
    bool Any() const { return left || top || right || bottom; }
};
CHandleEdges HandleEdges(int code);

// Keeps a rectangle inside the screen area and, while snapping is on and
// the grid shown, moves it onto the grid. Pointer codes 2 to 9 (a resize
// handle) move only that handle's edges to their nearest grid lines; any
// other code (rubber band, move, new key, paste) moves the top-left corner
// to the nearest grid point and keeps the size.
void SnapRect(CRect& rect, int code, const CSnapGrid& grid);
