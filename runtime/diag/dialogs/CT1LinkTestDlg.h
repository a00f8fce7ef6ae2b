#pragma once

#include <QTimer>

#include "model/DiagReplyMessages.h"
#include "runtime/diag/dialogs/CDiagDialogServices.h"
#include "runtime/diag/dialogs/CDialogBase.h"

class QLineEdit;
class CTextBox;
class QPushButton;

// The T1 link test between the local CIC and the position's PIC (dialog
// 10104, "T1 Link Test Results"): it asks the CIC to test the link (147/0
// to 0xFFFE) with supervision held back, and shows the CIC's answer (147/1,
// through the T1 reply slot and message 1036) as packets sent (1157),
// successes (1004) and retries (1005) with its explanation (1007); no answer
// within 6 s explains that the CIC did not respond. OK stays disabled until
// then. In Demo Mode nothing is sent.
class CT1LinkTestDlg : public CDialogBase {
public:
    static constexpr int IDD = 10104;
    static constexpr int kReplyWaitMs = 6000;
    static constexpr uint32_t kMsgT1Reply = DiagReplyMessage::T1Test;

    // `timerId` names the caller's timer (kept for the record; the dialog's
    // own timer does the waiting).
    CT1LinkTestDlg(QWidget* parent, const CDiagDialogServices& services, int timerId);
    ~CT1LinkTestDlg() override;

    static int Run(QWidget* parent, const CDiagDialogServices& services, int timerId);

    // The explanation of a reply's bytes: link failed, sent, successes, retries.
    static const char* Explain(int failed, int sent, int successes, int retries);

    void accept() override;
    void reject() override;

protected:
    bool event(QEvent* event) override;

private:
    void OnTimeout();
    void OnReply();
    void Finish();

    CDiagDialogServices m_services;
    QTimer m_timer{this};
    QLineEdit* m_sent = nullptr;
    QLineEdit* m_successes = nullptr;
    QLineEdit* m_retries = nullptr;
    CTextBox* m_explanation = nullptr;
    QPushButton* m_ok = nullptr;
    bool m_demo = false;
    bool m_attached = false;
};
