/*
 * Paints the picture or a flat ground, then the bound cell on top.
 */
#include "editor/shell/preview/CCellButton.h"

#include <QPainter>

#include "drawing/ColorRef.h"

void CCellButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (m_bShowPicture) {
        DrawItem(painter);
    } else {
        painter.fillRect(rect(), ColorRefToQColor(0xC0C0C0));
    }
    if (m_pCell != nullptr) {
        // pos() relates the cell's parent coordinates to this painter's origin.
        m_pCell->Draw(painter, pos());
    }
}
