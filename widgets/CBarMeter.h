#pragma once

#include <memory>
#include <vector>

#include <QColor>
#include <QRect>

class CPictureButton;
class QPainter;
class QWidget;

// One cell of a bar meter: its lit colour, its rectangle in the meter
// button's coordinates (set by the owner) and whether a lit cell is framed.
class CBarMeterCell {
public:
    explicit CBarMeterCell(QColor colour) : m_colour(colour) {}

    // Fills the rectangle with the colour; a framed, lit cell gets a black
    // frame round it.
    void Draw(QPainter& painter, QColor colour, bool lit) const;

    QColor m_colour;
    QRect m_rect;
    bool m_framed = true;
};

// A row of cells lit from the first up to the current position (-1: none),
// drawn over its own picture button.
class CBarMeter {
public:
    // The meter's button is a child of parent, named by id.
    CBarMeter(QWidget* parent, const char* id);
    ~CBarMeter();
    CBarMeter(const CBarMeter&) = delete;
    CBarMeter& operator=(const CBarMeter&) = delete;

    // Appends count cells of the colour, framed, with empty rectangles.
    void AddCells(int count, QColor colour);
    // Moves the position (clamped to -1 .. cells - 1) and redraws the cells
    // that change: those above the old position are lit, those above the
    // new one unlit. Nothing happens when the position is unchanged.
    void SetPosition(int position);
    // Draws every cell, lit up to the current position.
    void Draw(QPainter& painter) const;

    int GetPosition() const { return m_position; }
    int GetCellCount() const { return static_cast<int>(m_cells.size()); }
    CBarMeterCell& Cell(int index) { return m_cells.at(static_cast<size_t>(index)); }
    const CBarMeterCell& Cell(int index) const { return m_cells.at(static_cast<size_t>(index)); }
    CPictureButton& Button() { return *m_button; }
    void SetUnlitColour(QColor colour) { m_unlit = colour; }

private:
    std::vector<CBarMeterCell> m_cells;
    // Deleted before the meter (and before its parent widget, which the
    // meter must not outlive); it draws through the meter.
    std::unique_ptr<CPictureButton> m_button;
    int m_position = -1;
    QColor m_unlit = QColor(0xC0, 0xC0, 0xC0);
};
