/*
 * Draws the button's picture, then the centred single-line text of the face that matches the
 * pushed state.
 */
#include "editor/shell/preview/CFaceButton.h"

#include <QPainter>

#include "drawing/ColorRef.h"

void CFaceButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    DrawItem(painter);
    const CTextCell& face = isDown() ? m_downFace : m_upFace;
    painter.save();
    // Without a font of its own, the face is drawn in the widget's font.
    if (face.m_pFont != nullptr) {
        painter.setFont(*face.m_pFont);
    }
    painter.setPen(ColorRefToQColor(face.m_crText));
    painter.drawText(rect(), Qt::AlignCenter | Qt::TextSingleLine, face.m_strText);
    painter.restore();
}
