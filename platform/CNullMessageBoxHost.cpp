/*
 * Logs the parts of a question that are filled in and returns its default answer, never calling
 * `run`.
 */
#include "platform/CNullMessageBoxHost.h"

#include <string>

#include "platform/Log.h"

int CNullMessageBoxHost::Ask(const CMessageRequest& request, const std::function<int()>& /*run*/) {
    std::string line =
        request.dialogId != 0 ? "Dialog " + std::to_string(request.dialogId) : std::string("Message");
    if (!request.caption.empty()) {
        line += " \"" + request.caption + "\"";
    }
    if (!request.text.empty()) {
        line += ": " + request.text;
    }
    // Dialog 12 captioned Setup, default 2, gives: Dialog 12 "Setup" (no screen; answered 2).
    line += " (no screen; answered " + std::to_string(request.defaultAnswer) + ")";
    LogLine(line);
    return request.defaultAnswer;
}
