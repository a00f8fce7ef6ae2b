/*
 * Shows a message over a bar that a timer fills, and closes by itself. showEvent starts the timer,
 * each timeout calls OnTimer to advance the bar, and the tick after the last step stops the timer
 * and ends the dialog, which lets Run return.
 */
#include "runtime/ui/dialogs/CProgressBoxDlg.h"

#include <algorithm>

#include <QLabel>
#include <QProgressBar>

#include "platform/CMessageBox.h"
#include "platform/Cp1252.h"
#include "widgets/AddControl.h"
#include "widgets/CDialogUnits.h"
#include "widgets/ParentedDialog.h"

CProgressBoxDlg::CProgressBoxDlg(QWidget* parent, int timerId, std::string_view message, int seconds)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), m_timerId(timerId), m_message(message) {
    setObjectName(QString::number(IDD));
    const CDialogUnits units(8);
    units.SetUp(*this, 186, 50);
    auto* label = AddControl<QLabel>(this, "1187", QString::fromStdString(Cp1252ToUtf8(m_message)));
    units.Place(*label, 7, 7, 172, 10);
    label->setAlignment(Qt::AlignCenter);
    m_pProgress = AddControl<QProgressBar>(this, "1186");
    units.Place(*m_pProgress, 7, 24, 172, 14);
    m_pProgress->setRange(0, 100);
    m_pProgress->setValue(0);
    m_pProgress->setTextVisible(false);
    // A tenth of the duration in milliseconds: 5 seconds give 500.
    m_timer.setInterval(seconds * 100);
    connect(&m_timer, &QTimer::timeout, this, &CProgressBoxDlg::OnTimer);
}

int CProgressBoxDlg::Run(QWidget* parent, int timerId, std::string_view message, int seconds) {
    return CMessageBox::RunModal(IDD, message, 0, [&] {
        CParentedDialog<CProgressBoxDlg> dialog(parent, timerId, message, seconds);
        return dialog.Exec();
    });
}

void CProgressBoxDlg::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Starting a running timer would begin its interval afresh, so a repeated show leaves it
    // alone; after the closing tick it is not started again.
    if (!m_timer.isActive() && m_ticks <= kSteps) {
        m_timer.start();
    }
}

void CProgressBoxDlg::OnTimer() {
    ++m_ticks;
    if (m_ticks <= kSteps) {
        // Each step adds 100 / 10 = 10, so the tenth tick reaches 100.
        m_pProgress->setValue(std::min(m_pProgress->maximum(), m_pProgress->value() + 100 / kSteps));
        return;
    }
    m_timer.stop();
    done(0);
}
