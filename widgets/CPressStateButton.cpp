/*
 * Tracks the left button's hold in m_pressed, apart from Qt's own down state, and tells the owner
 * through SetPressed, which press, release and hide all call and which reports changes only.
 */
#include "widgets/CPressStateButton.h"

#include <QMouseEvent>

CPressStateButton::CPressStateButton(const QString& text, QWidget* parent) : QPushButton(text, parent) {}

void CPressStateButton::SetPressed(bool pressed) {
    if (m_pressed == pressed) {
        return;
    }
    m_pressed = pressed;
    if (m_onPress) {
        m_onPress(pressed);
    }
}

void CPressStateButton::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        SetPressed(true);
    }
    QPushButton::mousePressEvent(event);
}

void CPressStateButton::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        SetPressed(false);
    }
    QPushButton::mouseReleaseEvent(event);
}

void CPressStateButton::mouseMoveEvent(QMouseEvent* event) {
    QPushButton::mouseMoveEvent(event);
    // The button keeps its held look while the finger slides off it.
    if (m_pressed && !isDown()) {
        // The base class has just raised the button because the pointer left it; m_onPress is not
        // called, since m_pressed has not changed.
        setDown(true);
    }
}

void CPressStateButton::hideEvent(QHideEvent* event) {
    SetPressed(false);
    QPushButton::hideEvent(event);
}
