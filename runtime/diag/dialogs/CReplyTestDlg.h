#pragma once

#include <cstdint>

#include <QTimer>

#include "runtime/diag/dialogs/CDiagDialogServices.h"
#include "runtime/diag/dialogs/CDialogBase.h"
#include "runtime/diag/dialogs/DiagTestControls.h"

class CDiagReplySlot;

// A card test dialog that waits for one answer at a time: the answer is
// left in a reply slot and told with a window message, which goes to
// OnReply; a single-shot timer ends the wait with OnTimeout. The hold keeps
// supervision held back and the dialog in its slot while a test needs
// them. Every way out (a button, Escape, the close box, destruction) stops
// the timer and gives both back.
class CReplyTestDlg : public CDialogBase {
public:
    ~CReplyTestDlg() override;

    // The answer's message came: read the slot.
    virtual void OnReply() = 0;
    // No answer came in time.
    virtual void OnTimeout() = 0;
    // Ends the dialog after EndWait.
    void done(int result) override;

    // The object name of the timer that ends the wait, so that a test can
    // read the time-out it was given.
    static constexpr const char* kReplyTimerName = "ReplyTimer";

protected:
    CReplyTestDlg(int dialogId, QWidget* parent, const CDiagDialogServices& services, CDiagReplySlot& slot,
                  uint32_t replyMessage, int replyWaitMs);

    bool event(QEvent* event) override;
    // What ending the dialog stops: the timer and the hold. A test that
    // leaves something switched on at the card switches it off first.
    virtual void EndWait();

    CDiagDialogServices m_services;
    CDiagTestHold m_hold;
    QTimer m_timer{this};

private:
    uint32_t m_replyMessage;
};
