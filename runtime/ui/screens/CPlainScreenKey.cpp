/*
 * Builds a key from a CKelvoKey record and paints its face, border and caption straight through a
 * QPainter. The constructor copies the position and both looks and takes over the function;
 * painting uses the off look only. HitTest heeds the visible flag but Paint does not, so callers
 * decide from Setup's result or their own state whether to paint.
 */
#include "runtime/ui/screens/CPlainScreenKey.h"

#include <algorithm>

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QPen>
#include <QString>

#include "drawing/ColorRef.h"
#include "model/keys/CKelvoKey.h"
#include "platform/Cp1252.h"

namespace {

constexpr int kCaptionPixelSize = 13;
constexpr int kMinCaptionPixelSize = 8;

// The text is Cp1252, one byte per character, so cutting it at a byte count cannot split a
// character.
void CopyLook(CKeyOnOffData& to, const CKeyOnOffData& from) {
    to.CopyFrom(from);
    if (to.m_strText.size() > CPlainScreenKey::kMaxTextLength) {
        to.m_strText.resize(CPlainScreenKey::kMaxTextLength);
    }
}

QString Caption(const std::string& text, int style) {
    QString caption = QString::fromStdString(Cp1252ToUtf8(text));
    if (style != 1) {
        return caption;
    }
    // A vertical key draws its caption one character under the other.
    QString stacked;
    // The break goes before each character but the first, so "AB" becomes "A", break, "B" with no
    // empty last line to add to the measured height.
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (i > 0) {
            stacked += QLatin1Char('\n');
        }
        stacked += caption[i];
    }
    return stacked;
}

}  // namespace

CPlainScreenKey::CPlainScreenKey(CKelvoKey& key)
    : m_strName(key.m_strComment),
      m_pFunction(std::move(key.m_pFunction)),
      m_nStyle(key.m_nStyle),
      m_nLines(key.m_nLines),
      m_rect(key.m_nX, key.m_nY, key.m_nWidth, key.m_nHeight) {
    // FunctionType reads the member, which the initialiser list has already filled from the
    // record. Without a function, or with type 0, m_nKind keeps its default.
    if (FunctionType() != 0) {
        m_nKind = key.m_nAction;
    }
    CopyLook(m_offLook, key.m_offLook);
    CopyLook(m_onLook, key.m_onLook);
}

uint16_t CPlainScreenKey::FunctionType() const {
    return m_pFunction ? m_pFunction->FunctionTypeId() : 0;
}

bool CPlainScreenKey::Setup(QWidget* view) {
    m_pView = view;
    return m_bVisible;
}

// All four edges are excluded: a key at x 10 with width 20 is hit from 11 to 29. The right edge is
// added up by hand because QRect::right() is one less than x plus width.
bool CPlainScreenKey::HitTest(QPoint point) const {
    const int right = m_rect.x() + m_rect.width();
    const int bottom = m_rect.y() + m_rect.height();
    return m_bVisible && point.x() > m_rect.x() && point.x() < right && point.y() > m_rect.y() &&
           point.y() < bottom;
}

void CPlainScreenKey::Paint(QPainter& painter) const {
    if (m_rect.width() <= 0 || m_rect.height() <= 0) {
        return;
    }
    painter.save();
    painter.fillRect(m_rect, ColorRefToQColor(m_offLook.m_crBackColour));
    // Limits the border to half the shorter side so that opposite bands cannot overlap: a 40 by 10
    // key with border 8 gets 5, and a negative width gives 0. The early return above keeps the
    // upper limit from falling below 0, which std::clamp requires.
    const int border = std::clamp(m_offLook.m_nBorderWidth, 0, std::min(m_rect.width(), m_rect.height()) / 2);
    if (border > 0) {
        const QColor colour = ColorRefToQColor(m_offLook.m_crBorderColour);
        const QRect inner = m_rect.adjusted(border, border, -border, -border);
        painter.fillRect(QRect(m_rect.left(), m_rect.top(), m_rect.width(), border), colour);
        // QRect::bottom() is the last row inside, so the lower band starts one row further down.
        // The side bands span only the inner height, as the upper and lower ones already cover the
        // corners.
        painter.fillRect(QRect(m_rect.left(), inner.bottom() + 1, m_rect.width(), border), colour);
        painter.fillRect(QRect(m_rect.left(), inner.top(), border, inner.height()), colour);
        painter.fillRect(QRect(inner.right() + 1, inner.top(), border, inner.height()), colour);
    }
    if (!m_offLook.m_strText.empty()) {
        const QRect textRect = m_rect.adjusted(border, border, -border, -border);
        const QString caption = Caption(m_offLook.m_strText, m_nStyle);
        const int flags = Qt::AlignCenter | Qt::TextWordWrap;
        // The largest font size up to the usual one whose caption fits the
        // face; the smallest when none does.
        QFont font = painter.font();
        font.setStyleStrategy(QFont::NoAntialias);
        // Measuring uses the same rectangle and flags as the drawing below, so both wrap alike.
        // Width is checked too, since a single long word cannot wrap. If no size fits, the font is
        // left at the smallest and the clip cuts off what passes the key's edge.
        for (int size = kCaptionPixelSize; size >= kMinCaptionPixelSize; --size) {
            font.setPixelSize(size);
            const QRect needed = QFontMetrics(font).boundingRect(textRect, flags, caption);
            if (needed.width() <= textRect.width() && needed.height() <= textRect.height()) {
                break;
            }
        }
        painter.setFont(font);
        painter.setPen(ColorRefToQColor(m_offLook.m_crTextColour));
        painter.setClipRect(m_rect);
        painter.drawText(textRect, flags, caption);
    }
    painter.restore();
}
