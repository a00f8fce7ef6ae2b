#pragma once

#include <QRect>

#include "drawing/CanvasTypes.h"

// The design view counts rectangles as the key geometry does (CRect: right
// and bottom just outside); these are the few operations it adds.

// Grown by d pixels on every side.
inline CRect Inflated(const CRect& r, int d) {
    return r.Deflated(-d);
}
// With left above right and top above bottom.
CRect Normalized(const CRect& r);
// The smallest rectangle holding both; an empty one adds nothing.
CRect United(const CRect& a, const CRect& b);
QRect ToQRect(const CRect& r);
