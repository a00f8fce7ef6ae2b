/*
 * Runs the wait shared by the reply dialogs: a matching window message goes to OnReply, the
 * timer's end to OnTimeout, and done calls EndWait before the dialog closes.
 */
#include "runtime/diag/dialogs/CReplyTestDlg.h"

#include "runtime/diag/bkgnd/CDiagWindowEvent.h"

CReplyTestDlg::CReplyTestDlg(int dialogId, QWidget* parent, const CDiagDialogServices& services,
                             CDiagReplySlot& slot, uint32_t replyMessage, int replyWaitMs)
    : CDialogBase(dialogId, parent),
      m_services(services),
      m_hold(m_services.Diagnostics(), slot, this),
      m_replyMessage(replyMessage) {
    m_timer.setObjectName(QLatin1String(kReplyTimerName));
    m_timer.setSingleShot(true);
    m_timer.setInterval(replyWaitMs);
    connect(&m_timer, &QTimer::timeout, this, [this] { OnTimeout(); });
}

CReplyTestDlg::~CReplyTestDlg() {
    // A virtual call here would no longer reach a derived EndWait, so derived classes must clean
    // up in their own destructors.
    m_timer.stop();
    m_hold.Release();
}

void CReplyTestDlg::EndWait() {
    m_timer.stop();
    m_hold.Release();
}

void CReplyTestDlg::done(int result) {
    EndWait();
    CDialogBase::done(result);
}

bool CReplyTestDlg::event(QEvent* event) {
    if (const CDiagWindowEvent* message = CDiagWindowEvent::From(event)) {
        if (message->Message() == m_replyMessage) {
            OnReply();
        }
        // Diagnostic messages with another number are dropped here and do not reach CDialogBase.
        return true;
    }
    return CDialogBase::event(event);
}
