/*
 * Fills the cell's rectangle, moved back by the offset, then centres the text over the fill, and
 * leaves the painter's font and pen as it found them.
 */
#include "editor/shell/preview/CTextCell.h"

#include <QPainter>

#include "drawing/ColorRef.h"

void CTextCell::Draw(QPainter& painter, QPoint offset) const {
    painter.save();
    if (m_pFont != nullptr) {
        painter.setFont(*m_pFont);
    }
    const QRect rect = m_rect.translated(-offset);
    painter.fillRect(rect, ColorRefToQColor(m_bEnabled != 0 ? m_crBack : 0xC0C0C0));
    painter.setPen(ColorRefToQColor(m_bEnabled != 0 ? m_crText : 0x808080));
    painter.drawText(rect, Qt::AlignCenter | Qt::TextSingleLine, m_strText);
    painter.restore();
}
