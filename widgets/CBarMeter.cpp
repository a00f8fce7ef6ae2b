/*
 * Draws a row of cells as an overlay on a picture button. The button is given a callback into the
 * meter's Draw, which picks each cell's colour from the stored position; SetPosition paints
 * nothing itself but asks the button to update the area that changed.
 */
#include "widgets/CBarMeter.h"

#include <algorithm>

#include <QPainter>

#include "widgets/CPictureButton.h"

void CBarMeterCell::Draw(QPainter& painter, QColor colour, bool lit) const {
    painter.fillRect(m_rect, colour);
    if (m_framed && lit) {
        painter.save();
        painter.setPen(Qt::black);
        painter.setBrush(Qt::NoBrush);
        // drawRect with a one-pixel pen covers one pixel more than the width and height, so the
        // rectangle is shrunk to keep the frame inside the fill.
        painter.drawRect(m_rect.adjusted(0, 0, -1, -1));
        painter.restore();
    }
}

CBarMeter::CBarMeter(QWidget* parent, const char* id) : m_button(std::make_unique<CPictureButton>(parent)) {
    m_button->setObjectName(QLatin1String(id));
    m_button->SetOverlay([this](QPainter& painter) { Draw(painter); });
}

CBarMeter::~CBarMeter() = default;

void CBarMeter::AddCells(int count, QColor colour) {
    for (int i = 0; i < count; ++i) {
        m_cells.emplace_back(colour);
    }
}

void CBarMeter::SetPosition(int position) {
    position = std::clamp(position, -1, GetCellCount() - 1);
    if (position == m_position) {
        return;
    }
    // The lower position keeps its state and is left out: 2 to 5 repaints cells 3 to 5, and so
    // does 5 to 2.
    const int low = std::min(position, m_position) + 1;
    const int high = std::max(position, m_position);
    m_position = position;
    QRect changed;
    for (int i = low; i <= high; ++i) {
        changed |= m_cells[static_cast<size_t>(i)].m_rect;
    }
    if (!changed.isEmpty()) {
        m_button->update(changed);
    }
}

void CBarMeter::Draw(QPainter& painter) const {
    for (int i = 0; i < GetCellCount(); ++i) {
        const CBarMeterCell& cell = m_cells[static_cast<size_t>(i)];
        const bool lit = i <= m_position;
        cell.Draw(painter, lit ? cell.m_colour : m_unlit, lit);
    }
}
