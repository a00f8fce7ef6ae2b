/*
 * Tracks a caption drag as one outline: Begin stores the frame and the mouse point, each Move
 * shifts the outline by the step since the last point, and End turns it into a limited drop
 * position.
 */
#include "runtime/core/app/CPopupDrag.h"

#include <algorithm>

namespace {
int RightOf(const QRect& r) {
    // QRect::right() would give x + width - 1; this sum gives the first column outside.
    return r.x() + r.width();
}
int BottomOf(const QRect& r) {
    return r.y() + r.height();
}
}  // namespace

bool CPopupDrag::Begin(const QRect& frameRect, QPoint point) {
    if (m_dragging) {
        return false;
    }
    m_dragging = true;
    m_outline = frameRect;
    m_last = point;
    return true;
}

QRect CPopupDrag::KeepReachable(QRect outline, const QRect& screenArea) {
    if (RightOf(outline) < screenArea.x()) {
        outline.moveLeft(screenArea.x() - outline.width());
    }
    if (outline.x() > RightOf(screenArea)) {
        outline.moveLeft(RightOf(screenArea));
    }
    if (outline.y() < screenArea.y()) {
        outline.moveTop(screenArea.y());
    }
    if (outline.y() > BottomOf(screenArea)) {
        outline.moveTop(BottomOf(screenArea));
    }
    return outline;
}

QRect CPopupDrag::Move(QPoint point, const QRect& screenArea) {
    if (!m_dragging) {
        return m_outline;
    }
    m_outline.translate(point - m_last);
    m_outline = KeepReachable(m_outline, screenArea);
    m_last = point;
    return m_outline;
}

QPoint CPopupDrag::End(const QRect& mainWindow) {
    if (!m_dragging) {
        return {};
    }
    m_dragging = false;
    int left = std::min(m_outline.x(), RightOf(mainWindow) - kKeepInside);
    // The lower limit is applied last and so wins: with a main window right edge at 40, min gives
    // at most -10 and max then gives 10.
    left = std::max(left, kMinLeft);
    int top = std::min(m_outline.y(), BottomOf(mainWindow) - kKeepInside);
    top = std::max(top, kMinTop);
    return {left, top};
}
