/*
 * Builds the start-up status window and carries out the updates made to it. ShowStatus resets the
 * text, the bar and the step before the window appears; from then on its visibility is the switch
 * that lets the text and progress setters work. The step size is kept in m_step, because
 * QProgressBar has no step of its own.
 */
#include "runtime/ui/CInitStatusDlg.h"

#include <algorithm>

#include <QCloseEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

#include "runtime/core/app/CPositionState.h"
#include "runtime/core/startup/CInitStatusDisplay.h"
#include "widgets/AddControl.h"
#include "widgets/CDialogUnits.h"

namespace {

constexpr QPoint kPosition{200, 200};
// What a new progress bar starts with.
constexpr int kNewBarRange = 100;
constexpr int kNewBarStep = 10;

}  // namespace

CInitStatusDlg::CInitStatusDlg(CPositionState& position)
    : QDialog(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint),
      m_position(position) {
    setObjectName(QString::number(IDD));
    setWindowTitle(QStringLiteral("Initialization Status"));
    setModal(false);
    const CDialogUnits units(10);
    units.SetUp(*this, 187, 94);

    auto* label = AddControl<QLabel>(this, "IDC_STATIC", QStringLiteral("Activity:"));
    units.Place(*label, 5, 15, 30, 8);

    // A long activity goes on to a second line, as a static text does.
    m_activity = AddControl<QLabel>(this, "1008");
    m_activity->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_activity->setWordWrap(true);
    units.Place(*m_activity, 35, 15, 120, 14);

    m_progress = AddControl<QProgressBar>(this, "1006");
    m_progress->setTextVisible(false);
    units.Place(*m_progress, 35, 43, 120, 14);

    auto* exitButton = AddControl<QPushButton>(this, "1005", QStringLiteral("Exit"));
    // Enter chooses nothing: exiting takes a click on the button.
    exitButton->setAutoDefault(false);
    units.Place(*exitButton, 69, 73, 50, 14);
    connect(exitButton, &QPushButton::clicked, this, [this] { m_position.SetState(PS_EXIT_REQUESTED); });
}

bool CInitStatusDlg::ShowStatus() {
    if (isVisible()) {
        return false;
    }
    // Set directly on the label: SetActivityText would drop the text, as the window is still
    // hidden here.
    m_activity->setText(
        QString::fromLatin1(kInitStartingText.data(), static_cast<qsizetype>(kInitStartingText.size())));
    m_progress->setRange(0, kNewBarRange);
    m_progress->setValue(0);
    m_step = kNewBarStep;
    move(kPosition);
    show();
    raise();
    return true;
}

void CInitStatusDlg::closeEvent(QCloseEvent* event) {
    // Qt marks a close from the window system as spontaneous; one made by calling close() in the
    // program is not, and goes through.
    if (event->spontaneous()) {
        event->ignore();
    } else {
        event->accept();
    }
}

void CInitStatusDlg::HideStatus() {
    hide();
}

void CInitStatusDlg::SetActivityText(const QString& text) {
    if (isVisible()) {
        m_activity->setText(text);
    }
}

void CInitStatusDlg::SetProgressRange(int range, int step) {
    if (!isVisible()) {
        return;
    }
    // The position stays where it was, inside the new range.
    const int pos = m_progress->value();
    m_progress->setRange(0, std::max(range, 0));
    // setRange resets the bar when its value falls outside the new range, so the value read before
    // is put back clamped: 80 with a new range of 50 becomes 50.
    m_progress->setValue(std::clamp(pos, 0, m_progress->maximum()));
    m_step = step;
}

void CInitStatusDlg::StepProgress() {
    if (!isVisible()) {
        return;
    }
    const int minimum = m_progress->minimum();
    const int maximum = m_progress->maximum();
    int pos = m_progress->value() + m_step;
    if (pos > maximum) {
        // The overshoot carries over: at 95 of 100 with step 10, 105 becomes 5. Landing exactly on
        // 100 stays there until the next step. The clamp below catches a step larger than the
        // range or a negative one.
        pos = minimum + (pos - maximum);
    }
    m_progress->setValue(std::clamp(pos, minimum, maximum));
}

void CInitStatusDlg::SetProgressPos(int pos) {
    if (isVisible()) {
        m_progress->setValue(std::clamp(pos, m_progress->minimum(), m_progress->maximum()));
    }
}
