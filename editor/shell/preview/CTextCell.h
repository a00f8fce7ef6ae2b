#pragma once

#include <cstdint>

#include <QFont>
#include <QRect>
#include <QString>

class QPainter;

// A text drawn centred on one line in its rectangle: in its own colours
// when enabled, else grey (0x808080 on 0xC0C0C0). Colours are COLORREF
// values (0x00BBGGRR).
struct CTextCell {
    CTextCell(QString text = QString(), uint32_t textColour = 0, uint32_t backColour = 0xC0C0C0)
        : m_strText(std::move(text)), m_crText(textColour), m_crBack(backColour) {}

    // Draws the cell; `offset` is where the painter's origin lies in the
    // rectangle's coordinates.
    void Draw(QPainter& painter, QPoint offset = QPoint()) const;

    QString m_strText;
    uint32_t m_crText;
    uint32_t m_crBack;
    QRect m_rect;
    // Not owned; null draws in the painter's font.
    const QFont* m_pFont = nullptr;
    int m_bEnabled = 0;
};
