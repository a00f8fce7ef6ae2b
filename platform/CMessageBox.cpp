/*
 * Packs each question into a request and passes it to the process-wide host, whose answer goes
 * back to the caller unchanged. The host pointer is the only shared state, and its lock covers
 * just reading or swapping it. Questions therefore run unlocked, and several threads can ask at
 * once.
 */
#include "platform/CMessageBox.h"

#include <mutex>
#include <string>
#include <utility>

#include "platform/CNullMessageBoxHost.h"

namespace {

std::mutex g_messageBoxHostLock;
std::shared_ptr<CMessageBoxHost> g_messageBoxHost;

std::shared_ptr<CMessageBoxHost> CurrentHost() {
    std::lock_guard guard(g_messageBoxHostLock);
    // Filled on first use, and again after Install has put null here, so callers can use the
    // result without a check.
    if (!g_messageBoxHost) {
        g_messageBoxHost = std::make_shared<CNullMessageBoxHost>();
    }
    return g_messageBoxHost;
}

}  // namespace

int CMessageBox::FirstButton(MessageButtons buttons) {
    switch (buttons) {
        case MessageButtons::YesNo:
        case MessageButtons::YesNoCancel:
            return IDYES;
        case MessageButtons::RetryCancel:
            return IDRETRY;
        case MessageButtons::AbortRetryIgnore:
            return IDABORT;
        case MessageButtons::Ok:
        case MessageButtons::OkCancel:
            break;
    }
    return IDOK;
}

int CMessageBox::CarefulAnswer(MessageButtons buttons) {
    switch (buttons) {
        case MessageButtons::OkCancel:
        case MessageButtons::YesNoCancel:
        case MessageButtons::RetryCancel:
            return IDCANCEL;
        case MessageButtons::YesNo:
            return IDNO;
        case MessageButtons::AbortRetryIgnore:
            return IDABORT;
        case MessageButtons::Ok:
            break;
    }
    return IDOK;
}

void CMessageBox::ReleaseWaitingThreads() {
    CurrentHost()->ReleaseWaitingThreads();
}

int CMessageBox::Show(std::string_view text, std::string_view caption, MessageButtons buttons,
                      MessageIcon icon, int defaultAnswer) {
    CMessageRequest request;
    request.text = std::string(text);
    request.caption = std::string(caption);
    request.buttons = buttons;
    request.icon = icon;
    // With YesNoCancel, 0 becomes IDYES (6), while a given IDNO (7) stays.
    request.defaultAnswer = defaultAnswer != 0 ? defaultAnswer : FirstButton(buttons);
    return CurrentHost()->Ask(request, {});
}

int CMessageBox::RunModal(int dialogId, std::string_view caption, int defaultAnswer,
                          const std::function<int()>& run) {
    CMessageRequest request;
    request.caption = std::string(caption);
    request.dialogId = dialogId;
    // Passed on as given: 0 is not replaced by a first button here, as a dialog has its own ids.
    request.defaultAnswer = defaultAnswer;
    return CurrentHost()->Ask(request, run);
}

std::shared_ptr<CMessageBoxHost> CMessageBox::Install(std::shared_ptr<CMessageBoxHost> host) {
    std::lock_guard guard(g_messageBoxHostLock);
    // The old host leaves through the return value, so if this was its last owner it is destroyed
    // after the lock is released.
    return std::exchange(g_messageBoxHost, std::move(host));
}

CMessageBox::Scope::Scope(std::shared_ptr<CMessageBoxHost> host) : m_previous(Install(std::move(host))) {}

CMessageBox::Scope::~Scope() {
    // Scopes must end in reverse order of their start, or an older host replaces a newer one.
    Install(std::move(m_previous));
}
