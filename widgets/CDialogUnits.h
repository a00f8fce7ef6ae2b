#pragma once

#include <QFont>
#include <QRect>
#include <QSize>
#include <QWidget>

// Lays out a dialog from its template: positions and sizes in dialog units
// become pixels by the base units of the template's font at 96 dots per inch
// (a horizontal unit is a quarter of the font's average character width, a
// vertical unit an eighth of its height).
class CDialogUnits {
public:
    // The template font "MS Sans Serif" in points (8 or 10; others scale).
    explicit CDialogUnits(int points);

    QSize Size(int cx, int cy) const;
    QRect Rect(int x, int y, int cx, int cy) const;
    // The template's font for the dialog and its controls.
    QFont Font() const { return m_font; }

    // Gives a dialog its template font and fixed size.
    void SetUp(QWidget& dialog, int cx, int cy) const;
    // Places a control at its template rectangle.
    void Place(QWidget& control, int x, int y, int cx, int cy) const;

private:
    int m_baseX;
    int m_baseY;
    QFont m_font;
};
