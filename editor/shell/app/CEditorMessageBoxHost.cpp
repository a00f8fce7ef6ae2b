#include "editor/shell/app/CEditorMessageBoxHost.h"

#include "widgets/MessageBoxes.h"

int CEditorMessageBoxHost::Ask(const CMessageRequest& request, const std::function<int()>& run) {
    if (request.dialogId != 0) {
        return run ? run() : request.defaultAnswer;
    }
    // A box asked with no default button gets its first button as default.
    CMessageRequest shown = request;
    if (shown.defaultAnswer == 0) {
        shown.defaultAnswer = MessageBoxButtonsOf(request.buttons).front().answer;
    }
    return ShowMessageBox(shown);
}
