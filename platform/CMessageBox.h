#pragma once

#include <functional>
#include <memory>
#include <string_view>

#include "platform/CMessageBoxHost.h"

// Where code shows a message box or runs a modal dialog: the question goes to
// the host installed for the process, so the same code runs with windows, in
// tests that answer by script, and without a screen.
class CMessageBox {
public:
    // Shows a message box; returns the button chosen. A default answer of 0
    // means the first button (IDOK, IDYES, IDRETRY or IDABORT).
    static int Show(std::string_view text, std::string_view caption,
                    MessageButtons buttons = MessageButtons::Ok, MessageIcon icon = MessageIcon::None,
                    int defaultAnswer = 0);

    // Runs a modal dialog through the host: `run` shows it and returns its
    // result, unless the host answers by itself.
    static int RunModal(int dialogId, std::string_view caption, int defaultAnswer,
                        const std::function<int()>& run);

    // Installs a host for the whole process and returns the one it replaces;
    // null puts back the null host. A question being asked keeps the host it
    // started with.
    static std::shared_ptr<CMessageBoxHost> Install(std::shared_ptr<CMessageBoxHost> host);

    // Installs a host for its own lifetime and then puts back the previous one.
    class Scope {
    public:
        explicit Scope(std::shared_ptr<CMessageBoxHost> host);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        std::shared_ptr<CMessageBoxHost> m_previous;
    };

    // Tells the installed host that the program is going down (see
    // CMessageBoxHost::ReleaseWaitingThreads); called before the worker
    // threads are stopped.
    static void ReleaseWaitingThreads();

    // The first button of a set, the answer Enter gives by default.
    static int FirstButton(MessageButtons buttons);
    // The most careful answer of a set (Cancel, else No, else Abort, else
    // its only button): what a question closed without a choice answers.
    static int CarefulAnswer(MessageButtons buttons);
};
