/*
 * Runs one T1 link test as soon as the dialog is built and shows the result. The constructor
 * starts the wait, joins the reply slot, then sends the request and holds supervision back. Either
 * OnReply fills the fields from the packet or OnTimeout shows zeros with a reason, and both enable
 * OK. Finish undoes the constructor's set-up and is reached from accept, reject and the
 * destructor, with m_attached making sure it acts once.
 */
#include "runtime/diag/dialogs/CT1LinkTestDlg.h"

#include <array>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "model/CardOpcodes.h"
#include "platform/CMessageBox.h"
#include "platform/CardPacket.h"
#include "runtime/core/app/CPositionRuntime.h"
#include "runtime/core/threads/CDiagReplySlot.h"
#include "runtime/diag/bkgnd/CDiagWindowEvent.h"
#include "runtime/diag/dialogs/DiagTexts.h"
#include "widgets/AddControl.h"
#include "widgets/CDialogUnits.h"
#include "widgets/CTextBox.h"
#include "widgets/ParentedDialog.h"

namespace {

// The caption goes 2 units below the top of its field to line up with the text inside it. The
// label's object name is derived from the field's id, so the two stay distinct.
QLineEdit* AddField(QWidget* dialog, const CDialogUnits& units, const char* id, const char* caption, int y) {
    auto* label =
        AddControl<QLabel>(dialog, (std::string("IDC_LABEL_") + id).c_str(), QString::fromLatin1(caption));
    units.Place(*label, 7, y + 2, 90, 9);
    auto* edit = AddControl<QLineEdit>(dialog, id);
    edit->setReadOnly(true);
    units.Place(*edit, 100, y, 40, 13);
    return edit;
}

}  // namespace

CT1LinkTestDlg::CT1LinkTestDlg(QWidget* parent, const CDiagDialogServices& services, int /*timerId*/)
    : CDialogBase(IDD, parent), m_services(services) {
    setWindowTitle(QStringLiteral("T1 Link Test Results"));
    const CDialogUnits units(8);
    units.SetUp(*this, 260, 150);
    m_sent = AddField(this, units, "1157", "Number of Packets Sent ", 7);
    m_successes = AddField(this, units, "1004", "Number of Successes", 24);
    m_retries = AddField(this, units, "1005", "Number of Retries", 41);
    auto* label = AddControl<QLabel>(this, "IDC_LABEL_1007", QStringLiteral("Explanation "));
    units.Place(*label, 7, 60, 90, 9);
    m_explanation = AddControl<CTextBox>(this, "1007");
    m_explanation->setReadOnly(true);
    units.Place(*m_explanation, 7, 71, 246, 48);
    m_ok = AddControl<QPushButton>(this, "1", QStringLiteral("OK"));
    m_ok->setDefault(true);
    units.Place(*m_ok, 105, 128, 50, 15);
    connect(m_ok, &QPushButton::clicked, this, &CT1LinkTestDlg::accept);

    m_explanation->setPlainText(QStringLiteral("T1 tests in progress, please wait"));
    m_timer.setSingleShot(true);
    m_timer.setInterval(kReplyWaitMs);
    connect(&m_timer, &QTimer::timeout, this, [this] { OnTimeout(); });
    // The timer runs in demo mode as well: nothing is sent there, so the time-out is what enables
    // OK and shows the demo explanation.
    m_timer.start();
    m_ok->setEnabled(false);
    // The window is set before the request is sent, so that the answer has somewhere to go however
    // soon it comes.
    T1TestReplySlot.SetWindow(this);
    m_attached = true;
    // Kept for the dialog's lifetime, so that Finish resumes supervision exactly when it was
    // suspended here, even if the mode changes meanwhile.
    m_demo = m_services.IsDemoMode();
    if (!m_demo) {
        m_services.Send(OwnCardPacket(kAddrLocalCic, CardOp::T1Test, 0, 0));
        m_services.Diagnostics().SuspendSupervision();
    }
}

CT1LinkTestDlg::~CT1LinkTestDlg() {
    // Covers a dialog destroyed without accept or reject; after either of them this call does
    // nothing.
    Finish();
}

int CT1LinkTestDlg::Run(QWidget* parent, const CDiagDialogServices& services, int timerId) {
    return CMessageBox::RunModal(IDD, "T1 Link Test Results", IDOK, [&] {
        CParentedDialog<CT1LinkTestDlg> dialog(parent, services, timerId);
        return dialog.Exec();
    });
}

const char* CT1LinkTestDlg::Explain(int failed, int sent, int successes, int retries) {
    // The order of the checks matters: a failed link outranks the counts, and lost packets outrank
    // retries. With failed 0, 10 sent, 10 successes and 0 retries read as normal; 3 retries make
    // it marginal; 9 successes make it unacceptable whatever the retries.
    if (failed == 1) {
        return "The T1 link is not operational. Check the T1 cable connection. Try replacing the Position "
               "Interface Card or the Computer Interface Card";
    }
    if (sent != successes) {
        return "T1 link operation is unacceptable. Some data was transmitted and received but not all data "
               "is "
               "getting through. Check the T1 connection. Try replacing the Position Interface Card or the "
               "Computer Interface Cards";
    }
    if (retries == 0) {
        return "T1 link operational is normal";
    }
    return "T1 link operation is marginal. Data is being correctly transmitted and received but retries were "
           "required. The probable cause is CRC errors caused by a noisy line";
}

bool CT1LinkTestDlg::event(QEvent* event) {
    if (const CDiagWindowEvent* message = CDiagWindowEvent::From(event)) {
        // Every diagnostic window event is consumed here, but only the T1 reply is acted on; other
        // events go to the base class.
        if (message->Message() == kMsgT1Reply) {
            OnReply();
        }
        return true;
    }
    return CDialogBase::event(event);
}

void CT1LinkTestDlg::OnTimeout() {
    m_timer.stop();
    m_ok->setEnabled(true);
    m_sent->setText(QStringLiteral("0"));
    m_successes->setText(QStringLiteral("0"));
    m_retries->setText(QStringLiteral("0"));
    m_explanation->setPlainText(
        m_services.IsRunning()
            ? QStringLiteral(
                  "The T1 Link Test failed because the Computer Interface Card (CIC) is not responding "
                  "and not because of an actual T1 link problem. Check for CIC diagnostic messages. "
                  "Try resetting the position.")
            : QStringLiteral(
                  "The T1 Link Test failed because the system is in demo mode and cannot communicate "
                  "with the Computer Interface Card"));
}

void CT1LinkTestDlg::OnReply() {
    // Stopped first, or a later time-out would replace the result with zeros.
    m_timer.stop();
    m_ok->setEnabled(true);
    std::array<uint8_t, CDiagReplySlot::kMaxPacket> packet{};
    const size_t size = T1TestReplySlot.GetPacket(packet);
    // A reply shorter than its four bytes reads its missing counts as 0.
    auto byteAt = [&](size_t offset) -> int {
        // Two limits apply: the index must lie within the bytes the slot delivered and the offset
        // within the packet's own length. With a length of 3, offsets 0 to 2 are read and offset
        // 3, the retries, gives 0.
        const size_t at = CardPacket::kHeaderSize + offset;
        return at < size && offset < CardPacket::Length(packet) ? packet[at] : 0;
    };
    m_sent->setText(QString::fromStdString(FormatDiag("%-2d", byteAt(1))));
    m_successes->setText(QString::fromStdString(FormatDiag("%-2d", byteAt(2))));
    m_retries->setText(QString::fromStdString(FormatDiag("%-2d", byteAt(3))));
    m_explanation->setPlainText(QString::fromLatin1(Explain(byteAt(0), byteAt(1), byteAt(2), byteAt(3))));
}

void CT1LinkTestDlg::Finish() {
    // Cleared at the first call, so supervision is resumed once for the one suspension, although
    // closing the dialog is followed by the destructor's call.
    if (!m_attached) {
        return;
    }
    m_attached = false;
    m_timer.stop();
    if (!m_demo) {
        m_services.Diagnostics().ResumeSupervision();
    }
    T1TestReplySlot.DetachWindow(this);
}

void CT1LinkTestDlg::accept() {
    // Clean-up comes before done, so supervision is already back when the modal loop returns to
    // the caller.
    Finish();
    done(IDOK);
}

void CT1LinkTestDlg::reject() {
    // Escape ends the test the way OK does, so supervision comes back.
    Finish();
    done(IDCANCEL);
}
