/*
 * Paints a lamp from two stored values, a flag and a colour; a setter that changes one asks Qt for
 * a repaint, which comes later through paintEvent.
 */
#include "runtime/diag/dialogs/CiLedRoundX.h"

#include <algorithm>

#include <QPainter>

CiLedRoundX::CiLedRoundX(QWidget* parent) : QWidget(parent) {}

void CiLedRoundX::SetLedOn(bool on) {
    if (m_on != on) {
        m_on = on;
        update();
    }
}

void CiLedRoundX::SetLedColor(COLORREF colour) {
    if (m_colour != colour) {
        m_colour = colour;
        update();
    }
}

void CiLedRoundX::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Two pixels less than the shorter side leave room for the outline: a 14 by 20 widget gets a
    // circle 12 wide at (1, 4).
    const int side = std::min(width(), height()) - 2;
    const QRectF lamp((width() - side) / 2.0, (height() - side) / 2.0, side, side);
    const QColor colour = ColorRefToQColor(m_colour);
    painter.setPen(QPen(QColor(64, 64, 64), 1));
    painter.setBrush(m_on ? colour : colour.darker(400));
    painter.drawEllipse(lamp);
}
