/*
 * Orders, joins and converts rectangles for the design view.
 */
#include "editor/shell/design/RectOps.h"

#include <algorithm>

CRect Normalized(const CRect& r) {
    return {std::min(r.left, r.right), std::min(r.top, r.bottom), std::max(r.left, r.right),
            std::max(r.top, r.bottom)};
}

CRect United(const CRect& a, const CRect& b) {
    // Without this test an empty rectangle at 0, 0 would stretch the result to the origin.
    if (a.IsEmpty()) {
        return b;
    }
    if (b.IsEmpty()) {
        return a;
    }
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
            std::max(a.bottom, b.bottom)};
}

QRect ToQRect(const CRect& r) {
    return {r.left, r.top, r.Width(), r.Height()};
}
