/*
 * Holds one status bar text, cut to a fixed length, and paints it in active or grey colours.
 */
#include "runtime/ui/CStatusText.h"

#include <algorithm>

#include <QPainter>

#include "drawing/ColorRef.h"
#include "platform/Cp1252.h"

void CStatusText::SetText(std::string_view text) {
    // One byte is one character in Windows-1252, so the cut cannot split a character.
    m_text.assign(text.substr(0, std::min(text.size(), kMaxText)));
}

void CStatusText::Draw(QPainter& painter, QPoint origin) const {
    // A rectangle at x 200 drawn on a surface whose origin is x 200 lands at x 0.
    const QRect rect = m_rect.translated(-origin);
    const QColor text = m_active ? m_textColour : ColorRefToQColor(0x808080);
    const QColor background = m_active ? m_background : ColorRefToQColor(0xC0C0C0);
    painter.save();
    painter.fillRect(rect, background);
    if (m_font != nullptr) {
        painter.setFont(*m_font);
    }
    painter.setPen(text);
    painter.setClipRect(rect);
    painter.drawText(rect, Qt::AlignCenter | Qt::TextSingleLine,
                     QString::fromStdString(Cp1252ToUtf8(m_text)));
    painter.restore();
}
