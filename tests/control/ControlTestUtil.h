#pragma once

#include <QCoreApplication>
#include <QMouseEvent>
#include <QWidget>

// Sends a left-button press or release at a point of the widget, as the
// window system delivers it, without showing the widget.
inline void SendLeftButton(QWidget& widget, QEvent::Type type, QPoint at = {5, 5}) {
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, QPointF(at), widget.mapToGlobal(QPointF(at)), Qt::LeftButton, held,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(&widget, &event);
}

inline void PressLeft(QWidget& widget, QPoint at = {5, 5}) {
    SendLeftButton(widget, QEvent::MouseButtonPress, at);
}

inline void ReleaseLeft(QWidget& widget, QPoint at = {5, 5}) {
    SendLeftButton(widget, QEvent::MouseButtonRelease, at);
}
