#pragma once

#include <QPoint>
#include <QRect>

// The drag of a pop-up screen by its caption, in main-window client
// coordinates (rectangles as in CMainFrameLayout: right and bottom are the
// first column and row outside).
//
// While dragging, the outline follows the mouse but stays reachable: when
// its right edge passes left of the screen area's left edge it is moved back
// to touch it, when its left edge passes right of the area's right edge it is
// moved back to it, and its top is kept between the area's top and bottom.
// On release the pop-up's frame goes to the outline's left, limited to at
// most the main window's right edge - 50 and at least 10, and its top,
// limited to at most the main window's bottom - 50 and at least 50 (the
// caller maps that point into the frames' container, so a pop-up dropped
// where it was picked up stays where it was).
class CPopupDrag {
public:
    static constexpr int kMinLeft = 10;
    static constexpr int kMinTop = 50;
    static constexpr int kKeepInside = 50;

    // Starts a drag of a frame with this outline, pressed at `point`; false
    // (nothing changes) while another drag is in progress.
    bool Begin(const QRect& frameRect, QPoint point);
    bool IsDragging() const { return m_dragging; }
    // The outline being dragged.
    const QRect& Outline() const { return m_outline; }

    // A mouse move while dragging: the outline moved by the mouse's movement
    // since the last point and kept reachable in the screen area. Nothing
    // when no drag is in progress.
    QRect Move(QPoint point, const QRect& screenArea);

    // The button release: ends the drag and gives where the pop-up's frame
    // goes, in main-window client coordinates (see above). The main window
    // rectangle is its own, in its parent's coordinates. Nothing (0,0) when
    // no drag was in progress.
    QPoint End(const QRect& mainWindow);

    // Keeps an outline reachable in the screen area (the rule of Move).
    static QRect KeepReachable(QRect outline, const QRect& screenArea);

private:
    bool m_dragging = false;
    QRect m_outline;
    QPoint m_last;
};
