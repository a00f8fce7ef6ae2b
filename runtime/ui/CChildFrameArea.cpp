/*
 * Keeps the screens' frames as child widgets and draws the drag outline on an overlay, which is a
 * child too. Frames leaves the overlay out, so its place in the stacking order does not affect
 * which frame counts as top. SetDragOutline stores the rectangle and shows or hides the overlay.
 */
#include "runtime/ui/CChildFrameArea.h"

#include <QPainter>

CChildFrameArea::CChildFrameArea(QWidget* parent) : QWidget(parent), m_overlay(new COutline(this)) {
    setObjectName(QLatin1String(kObjectName));
    m_overlay->setObjectName(QStringLiteral("DragOutline"));
    m_overlay->hide();
}

QList<QWidget*> CChildFrameArea::Frames() const {
    QList<QWidget*> frames;
    for (QObject* child : children()) {
        auto* widget = qobject_cast<QWidget*>(child);
        // Skips children that are not widgets, the overlay, and children that are windows of their
        // own.
        if (widget != nullptr && widget != m_overlay && widget->isWindow() == false) {
            frames.append(widget);
        }
    }
    return frames;
}

QWidget* CChildFrameArea::TopShownFrame() const {
    const QList<QWidget*> frames = Frames();
    // Walked from the end, since the last child is on top.
    for (auto it = frames.rbegin(); it != frames.rend(); ++it) {
        // isHidden looks at the frame's own state, so a frame still counts while this area itself
        // is not yet shown.
        if (!(*it)->isHidden()) {
            return *it;
        }
    }
    return nullptr;
}

void CChildFrameArea::SetDragOutline(const QRect& outline) {
    m_outline = outline;
    m_overlay->m_rect = outline;
    if (outline.isEmpty()) {
        m_overlay->hide();
        return;
    }
    // The overlay covers the whole area from its corner, so the outline's coordinates hold in it
    // unchanged.
    m_overlay->setGeometry(rect());
    m_overlay->show();
    // Frames may have been raised since the last call, so the overlay is put on top again.
    m_overlay->raise();
    m_overlay->update();
}

void CChildFrameArea::resizeEvent(QResizeEvent* event) {
    // Keeps the overlay at full size; a smaller one would clip the outline.
    m_overlay->setGeometry(rect());
    QWidget::resizeEvent(event);
}

CChildFrameArea::COutline::COutline(QWidget* parent) : QWidget(parent) {
    // Mouse input passes through to what lies beneath, so the overlay does not interrupt the drag.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
}

void CChildFrameArea::COutline::paintEvent(QPaintEvent*) {
    // A dotted focus rectangle, as a window's drag outline is drawn.
    QPainter painter(this);
    QPen pen(Qt::black, 1, Qt::DotLine);
    painter.setPen(pen);
    // A one-pixel pen paints one pixel beyond the width and height given: a 100 by 50 outline is
    // drawn as 99 by 49 to cover exactly 100 by 50 pixels.
    painter.drawRect(m_rect.adjusted(0, 0, -1, -1));
}
