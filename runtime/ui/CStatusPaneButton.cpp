#include "runtime/ui/CStatusPaneButton.h"

#include <QPainter>

#include "drawing/ColorRef.h"
#include "runtime/ui/CStatusText.h"

CStatusPaneButton::CStatusPaneButton(const CStatusText& record, QWidget* parent)
    : CPictureButton(parent), m_record(record), m_active(record.m_active) {
    // A touch on a field belongs to the bar (it restarts the idle countdown).
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void CStatusPaneButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (m_active) {
        DrawItem(painter);
    } else {
        painter.fillRect(rect(), ColorRefToQColor(0xC0C0C0));
    }
    m_record.Draw(painter, pos());
}
