#pragma once

#include <functional>
#include <string>

// The answers of a message box, with the values the system's dialogs return.
// A modal dialog returns these or its own button ids.
enum DialogResult : int {
    IDOK = 1,
    IDCANCEL = 2,
    IDABORT = 3,
    IDRETRY = 4,
    IDIGNORE = 5,
    IDYES = 6,
    IDNO = 7
};

enum class MessageButtons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel, AbortRetryIgnore };

enum class MessageIcon { None, Information, Question, Warning, Error };

// One question put to the operator: a message box, or a modal dialog that
// the caller builds and the host runs.
struct CMessageRequest {
    std::string text;  // the message; for a dialog, what it is about
    std::string caption;
    MessageButtons buttons = MessageButtons::Ok;
    MessageIcon icon = MessageIcon::None;
    int dialogId = 0;       // the modal dialog's id; 0 for a message box
    int defaultAnswer = 0;  // what Enter chooses, and what a host without a screen answers
};

// What shows message boxes and runs modal dialogs: the window system in the
// programs, an answering host in tests and unattended runs, a null host
// until one of them is installed (see CMessageBox).
class CMessageBoxHost {
public:
    virtual ~CMessageBoxHost() = default;

    // Asks the question and returns the answer. For a modal dialog `run`
    // shows the real dialog and returns its result; a host that answers by
    // itself never calls it.
    virtual int Ask(const CMessageRequest& request, const std::function<int()>& run) = 0;

    // The program is going down and stops its worker threads, waiting a
    // bounded time for each: a question a worker waits on now, or asks from
    // now on, is answered at once as Escape would answer it, since no screen
    // will serve it any more. A host that answers at once has nothing to do.
    virtual void ReleaseWaitingThreads() {}
};
