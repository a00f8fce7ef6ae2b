#pragma once

#include <string>
#include <string_view>

#include <QColor>
#include <QFont>
#include <QRect>

class QPainter;

// One text of the main status bar: at most 31 characters (Windows-1252),
// its font, its colours when active, its rectangle in bar coordinates and
// its active flag.
struct CStatusText {
    static constexpr size_t kMaxText = 31;

    void SetText(std::string_view text);
    // Draws the text centred on one line in its rectangle, in its colours
    // when active, else grey on light grey; origin is the top-left corner
    // of the drawing surface in bar coordinates.
    void Draw(QPainter& painter, QPoint origin) const;

    std::string m_text;
    const QFont* m_font = nullptr;
    QColor m_textColour;
    QColor m_background;
    QRect m_rect;
    bool m_active = false;
};
