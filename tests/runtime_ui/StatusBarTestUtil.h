#pragma once

#include <string>

#include <QColor>
#include <QImage>
#include <QPoint>
#include <QWidget>

// The colour of one pixel of a widget as the screen shows it (children
// included); check points away from glyph edges.
inline QColor PixelAt(QWidget& widget, QPoint point) {
    return QColor(widget.grab().toImage().pixel(point));
}

// "#rrggbb", so that a failing comparison shows both colours.
inline std::string Rgb(QColor colour) {
    return colour.name().toStdString();
}
