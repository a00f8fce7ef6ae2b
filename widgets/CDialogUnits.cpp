#include "widgets/CDialogUnits.h"

namespace {

constexpr int kDotsPerInch = 96;
constexpr int kPointsPerInch = 72;

}  // namespace

CDialogUnits::CDialogUnits(int points) : m_font(QStringLiteral("MS Sans Serif")) {
    // The average character width and the line height of the face at the
    // two sizes the templates use; other sizes scale from 8 points.
    if (points == 10) {
        m_baseX = 7;
        m_baseY = 16;
    } else {
        m_baseX = (6 * points + 4) / 8;
        m_baseY = (13 * points + 4) / 8;
    }
    m_font.setPixelSize((points * kDotsPerInch + kPointsPerInch / 2) / kPointsPerInch);
}

QSize CDialogUnits::Size(int cx, int cy) const {
    return {cx * m_baseX / 4, cy * m_baseY / 8};
}

QRect CDialogUnits::Rect(int x, int y, int cx, int cy) const {
    return {QPoint(x * m_baseX / 4, y * m_baseY / 8), Size(cx, cy)};
}

void CDialogUnits::SetUp(QWidget& dialog, int cx, int cy) const {
    dialog.setFont(m_font);
    dialog.setFixedSize(Size(cx, cy));
}

void CDialogUnits::Place(QWidget& control, int x, int y, int cx, int cy) const {
    control.setGeometry(Rect(x, y, cx, cy));
}
