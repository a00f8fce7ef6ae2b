/*
 * Places a dialog once, on its first show, and colours result boxes for the dialogs derived from
 * it. showEvent calls the virtual OnInitDialog, so a derived dialog can adjust its position or
 * contents there.
 */
#include "runtime/diag/dialogs/CDialogBase.h"

#include <array>
#include <cstdint>

#include <QPalette>
#include <QScreen>

#include "drawing/ColorRef.h"

namespace {

// The result colours by result.
constexpr std::array<uint32_t, 4> kResultColours{0x00FF00, 0x0000FF, 0xC0C0C0, 0x00FFFF};

}  // namespace

CDialogBase::CDialogBase(int dialogId, QWidget* parent) : QDialog(parent), m_dialogId(dialogId) {
    setObjectName(QString::number(dialogId));
}

bool CDialogBase::OnInitDialog() {
    QRect over;
    if (parentWidget() != nullptr) {
        // Uses the top-level window, so a parent nested inside it still centres the dialog over
        // the whole window.
        over = parentWidget()->window()->frameGeometry();
    } else if (screen() != nullptr) {
        over = screen()->availableGeometry();
    }
    QRect placed(QPoint(0, 0), frameGeometry().size());
    placed.moveCenter(over.center());
    move(placed.topLeft() + QPoint(m_xOffset, m_yOffset));
    return true;
}

void CDialogBase::showEvent(QShowEvent* event) {
    if (!m_initialised) {
        // Later shows skip the placement, so a dialog the user has moved stays put.
        m_initialised = true;
        OnInitDialog();
    }
    QDialog::showEvent(event);
}

void CDialogBase::PaintResultBox(QWidget& control, int result) {
    if (result < 0 || result >= static_cast<int>(kResultColours.size())) {
        control.setAutoFillBackground(false);
    } else {
        QPalette palette = control.palette();
        // The low byte is red: 0x0000FF gives red.
        palette.setColor(QPalette::Window, ColorRefToQColor(kResultColours[static_cast<size_t>(result)]));
        control.setPalette(palette);
        control.setAutoFillBackground(true);
    }
    control.update();
}
