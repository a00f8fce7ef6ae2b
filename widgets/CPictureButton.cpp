/*
 * Loads a named bitmap from the Qt resources and paints it, an optional frame and the owner's
 * overlay, in that order. A load replaces the picture state, and an invalidation marks a redraw as
 * pending until DrawItem has run.
 */
#include "widgets/CPictureButton.h"

#include <QPainter>

#include "widgets/CResourceException.h"

CPictureButton::CPictureButton(QWidget* parent) : QAbstractButton(parent) {
    setFocusPolicy(Qt::NoFocus);
}

bool CPictureButton::LoadNamedBitmap(const QString& name, bool redrawNow) {
    m_bitmap = QPixmap();
    m_bitmapName.clear();
    m_loaded = m_bitmap.load(QStringLiteral(":/bitmaps/") + name + QStringLiteral(".png"));
    if (!m_loaded) {
        m_bitmap = QPixmap();
        // The old picture is already dropped, so a failed load repaints whatever redrawNow says,
        // and does so before the throw leaves the method.
        InvalidateButton();
        throw CResourceException(name.toStdString());
    }
    m_bitmapName = name;
    if (redrawNow) {
        InvalidateButton();
    }
    return m_loaded;
}

void CPictureButton::InvalidateButton() {
    m_redrawPending = true;
    update();
}

void CPictureButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    DrawItem(painter);
    if (m_overlay) {
        m_overlay(painter);
    }
}

void CPictureButton::DrawItem(QPainter& painter) {
    QRect drawn = rect();
    if (m_loaded && m_stretch) {
        painter.drawPixmap(drawn, m_bitmap);
    } else if (m_loaded) {
        // 1:1 from the top-left corner; what the bitmap does not cover is white.
        painter.fillRect(drawn, Qt::white);
        painter.save();
        painter.setClipRect(drawn);
        painter.drawPixmap(QPoint(0, 0), m_bitmap);
        painter.restore();
    } else {
        painter.fillRect(drawn, Qt::white);
    }
    if (m_frame) {
        // A one-pixel frame along the inside of the rectangle.
        painter.save();
        painter.setPen(Qt::black);
        painter.setBrush(Qt::NoBrush);
        // drawRect with a one-pixel pen covers one pixel more than the width: a button 100 wide
        // needs 99 to end on column 99.
        painter.drawRect(drawn.adjusted(0, 0, -1, -1));
        painter.restore();
    }
    m_redrawPending = false;
}
