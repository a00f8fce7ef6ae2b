/*
 * Builds the controls of the test dialogs, opens the explanations of the checked tests and keeps
 * what a running test has taken. The Add functions share one pattern: create the control under its
 * id, then place it in dialog units. CDiagTestHold pairs each taking with its giving back, and its
 * destructor does the rest, so a dialog may close at any point of a test.
 */
#include "runtime/diag/dialogs/DiagTestControls.h"

#include "platform/CMessageBox.h"
#include "runtime/core/threads/CDiagReplySlot.h"
#include "runtime/diag/bkgnd/CBkGndDiagAccess.h"
#include "runtime/diag/dialogs/CDiagHelpDlg.h"
#include "runtime/diag/dialogs/CSelectTopicDlg.h"
#include "runtime/diag/dialogs/DiagTexts.h"

namespace {

// Returns the control with its own type, so a caller can place it and go on setting it up in one
// expression.
template <class W>
W* Placed(W* control, const CDialogUnits& units, int x, int y, int cx, int cy) {
    units.Place(*control, x, y, cx, cy);
    return control;
}

}  // namespace

QPushButton* AddTestButton(QWidget* dialog, const CDialogUnits& units, const char* id, const char* caption,
                           int x, int y, int cx, int cy) {
    auto* button =
        Placed(AddControl<QPushButton>(dialog, id, QString::fromLatin1(caption)), units, x, y, cx, cy);
    // Qt makes push buttons in a dialog auto-default, so Enter could press whichever has the
    // focus; a test must not start that way.
    button->setAutoDefault(false);
    return button;
}

QCheckBox* AddTestCheck(QWidget* dialog, const CDialogUnits& units, const char* id, const char* caption,
                        int x, int y, int cx, int cy) {
    return Placed(AddControl<QCheckBox>(dialog, id, QString::fromLatin1(caption)), units, x, y, cx, cy);
}

QRadioButton* AddTestRadio(QWidget* dialog, const CDialogUnits& units, const char* id, const char* caption,
                           int x, int y, int cx, int cy) {
    return Placed(AddControl<QRadioButton>(dialog, id, QString::fromLatin1(caption)), units, x, y, cx, cy);
}

QGroupBox* AddTestGroup(QWidget* dialog, const CDialogUnits& units, const char* id, const char* caption,
                        int x, int y, int cx, int cy) {
    auto* group =
        Placed(AddControl<QGroupBox>(dialog, id, QString::fromLatin1(caption)), units, x, y, cx, cy);
    // A frame only: the controls inside are the dialog's own.
    group->lower();
    return group;
}

QLabel* AddTestText(QWidget* dialog, const CDialogUnits& units, const char* id, const char* caption, int x,
                    int y, int cx, int cy) {
    return Placed(AddControl<QLabel>(dialog, id, QString::fromLatin1(caption)), units, x, y, cx, cy);
}

QLabel* AddResultBox(QWidget* dialog, const CDialogUnits& units, const char* id, int x, int y, int cx,
                     int cy) {
    // Created without a caption: the box starts empty and shows only its frame.
    auto* box = Placed(AddControl<QLabel>(dialog, id), units, x, y, cx, cy);
    box->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    return box;
}

SExplanationTopic TestTopic(const QAbstractButton& box, int number) {
    constexpr qsizetype kMaxCaption = 77;
    // The cut counts QString characters before the conversion to UTF-8, so a character is never
    // split into broken bytes.
    return SExplanationTopic(box.text().left(kMaxCaption).toStdString(), number);
}

void ExplainTests(QWidget* parent, std::span<const SExplanationTopic> topics, const char* none) {
    if (topics.empty()) {
        CMessageBox::Show(none, kDiagMessageCaption);
    } else if (topics.size() == 1) {
        // A single topic needs no choice, so its number and caption go straight to the help
        // dialog; from two on the user picks first.
        CDiagHelpDlg::Run(parent, CDiagHelpDlg::kTestFailureTopic, topics.front().number,
                          topics.front().Caption());
    } else {
        CSelectTopicDlg::Run(parent, topics);
    }
}

// The flag makes repeated calls harmless: two Suspend calls hold supervision back once, so one
// Resume is enough to let it go on.
void CDiagTestHold::Suspend() {
    if (!m_suspended) {
        m_suspended = true;
        m_diagnostics.SuspendSupervision();
    }
}

// Does nothing without a Suspend before it, so Release may follow an explicit Resume without
// resuming supervision twice.
void CDiagTestHold::Resume() {
    if (m_suspended) {
        m_suspended = false;
        m_diagnostics.ResumeSupervision();
    }
}

void CDiagTestHold::Attach() {
    m_slot.SetWindow(m_window);
}

// Release calls this even when Attach never ran, so the slot is told which window is leaving and
// not just to empty itself.
void CDiagTestHold::Detach() {
    m_slot.DetachWindow(m_window);
}
