#include "editor/shell/app/CEditorMessageBoxHost.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

#include <vector>

#include "platform/CMessageBox.h"
#include "platform/Cp1252.h"

namespace {

QMessageBox::Icon IconOf(MessageIcon icon) {
    switch (icon) {
        case MessageIcon::Information:
            return QMessageBox::Information;
        case MessageIcon::Question:
            return QMessageBox::Question;
        case MessageIcon::Warning:
            return QMessageBox::Warning;
        case MessageIcon::Error:
            return QMessageBox::Critical;
        case MessageIcon::None:
            break;
    }
    return QMessageBox::NoIcon;
}

struct CButton {
    QMessageBox::StandardButton button;
    int answer;
};

std::vector<CButton> ButtonsOf(MessageButtons buttons) {
    switch (buttons) {
        case MessageButtons::Ok:
            return {{QMessageBox::Ok, IDOK}};
        case MessageButtons::OkCancel:
            return {{QMessageBox::Ok, IDOK}, {QMessageBox::Cancel, IDCANCEL}};
        case MessageButtons::YesNo:
            return {{QMessageBox::Yes, IDYES}, {QMessageBox::No, IDNO}};
        case MessageButtons::YesNoCancel:
            return {{QMessageBox::Yes, IDYES}, {QMessageBox::No, IDNO}, {QMessageBox::Cancel, IDCANCEL}};
        case MessageButtons::RetryCancel:
            return {{QMessageBox::Retry, IDRETRY}, {QMessageBox::Cancel, IDCANCEL}};
        case MessageButtons::AbortRetryIgnore:
            return {{QMessageBox::Abort, IDABORT},
                    {QMessageBox::Retry, IDRETRY},
                    {QMessageBox::Ignore, IDIGNORE}};
    }
    return {{QMessageBox::Ok, IDOK}};
}

}  // namespace

int CEditorMessageBoxHost::Ask(const CMessageRequest& request, const std::function<int()>& run) {
    if (request.dialogId != 0) {
        return run ? run() : request.defaultAnswer;
    }
    QMessageBox box(IconOf(request.icon), QString::fromStdString(Cp1252ToUtf8(request.caption)),
                    QString::fromStdString(Cp1252ToUtf8(request.text)), QMessageBox::NoButton,
                    QApplication::activeWindow());
    const std::vector<CButton> buttons = ButtonsOf(request.buttons);
    const int defaultAnswer = request.defaultAnswer != 0 ? request.defaultAnswer : buttons.front().answer;
    for (const CButton& b : buttons) {
        QPushButton* button = box.addButton(b.button);
        if (b.answer == defaultAnswer) {
            box.setDefaultButton(button);
        }
    }
    box.exec();
    for (const CButton& b : buttons) {
        if (box.clickedButton() == box.button(b.button)) {
            return b.answer;
        }
    }
    return CMessageBox::CarefulAnswer(request.buttons);
}
