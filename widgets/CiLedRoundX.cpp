/*
 * Paints the LED as a centred circle filled with a radial gradient; the setters ask for a repaint
 * only when the value changes.
 */
#include "widgets/CiLedRoundX.h"

#include <algorithm>

#include <QPainter>
#include <QRadialGradient>

CiLedRoundX::CiLedRoundX(QWidget* parent) : QWidget(parent) {}

void CiLedRoundX::SetLedOn(bool on) {
    if (m_on != on) {
        m_on = on;
        update();
    }
}

void CiLedRoundX::SetLedColor(unsigned long colour) {
    // Red sits in the low byte: 0xFF8040 gives red 0x40, green 0x80 and blue 0xFF.
    const QColor next(static_cast<int>(colour & 0xFF), static_cast<int>((colour >> 8) & 0xFF),
                      static_cast<int>((colour >> 16) & 0xFF));
    if (m_colour != next) {
        m_colour = next;
        update();
    }
}

void CiLedRoundX::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Two pixels less leave room for the outline: a 20 by 20 widget gets a circle of 18 that
    // starts at 1, 1.
    const int side = std::min(width(), height()) - 2;
    const QRectF circle((width() - side) / 2.0, (height() - side) / 2.0, side, side);
    const QColor face = m_on ? m_colour : m_colour.darker(300);
    QRadialGradient light(circle.center() - QPointF(side / 5.0, side / 5.0), side / 1.5);
    light.setColorAt(0, m_on ? face.lighter(170) : face);
    light.setColorAt(0.4, face);
    light.setColorAt(1, face);
    painter.setPen(QPen(Qt::darkGray, 1));
    painter.setBrush(light);
    painter.drawEllipse(circle);
}
