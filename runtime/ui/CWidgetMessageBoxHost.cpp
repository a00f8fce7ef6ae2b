#include "runtime/ui/CWidgetMessageBoxHost.h"

#include <string>
#include <vector>

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

#include "platform/Cp1252.h"

namespace {

struct SButton {
    int answer;
    QMessageBox::StandardButton button;
};

// The buttons of each set, in the order they show.
std::vector<SButton> ButtonsOf(MessageButtons buttons) {
    switch (buttons) {
        case MessageButtons::OkCancel:
            return {{IDOK, QMessageBox::Ok}, {IDCANCEL, QMessageBox::Cancel}};
        case MessageButtons::YesNo:
            return {{IDYES, QMessageBox::Yes}, {IDNO, QMessageBox::No}};
        case MessageButtons::YesNoCancel:
            return {{IDYES, QMessageBox::Yes}, {IDNO, QMessageBox::No}, {IDCANCEL, QMessageBox::Cancel}};
        case MessageButtons::RetryCancel:
            return {{IDRETRY, QMessageBox::Retry}, {IDCANCEL, QMessageBox::Cancel}};
        case MessageButtons::AbortRetryIgnore:
            return {{IDABORT, QMessageBox::Abort},
                    {IDRETRY, QMessageBox::Retry},
                    {IDIGNORE, QMessageBox::Ignore}};
        case MessageButtons::Ok:
            break;
    }
    return {{IDOK, QMessageBox::Ok}};
}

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

QString FromStored(const std::string& text) {
    return QString::fromStdString(Cp1252ToUtf8(text));
}

}  // namespace

int CWidgetMessageBoxHost::Ask(const CMessageRequest& request, const std::function<int()>& run) {
    if (run) {
        return run();
    }
    QMessageBox box(IconOf(request.icon), FromStored(request.caption), FromStored(request.text),
                    QMessageBox::NoButton, QApplication::activeWindow());
    const std::vector<SButton> buttons = ButtonsOf(request.buttons);
    for (const SButton& b : buttons) {
        QPushButton* button = box.addButton(b.button);
        button->setObjectName(QString::number(b.answer));
        if (b.answer == request.defaultAnswer) {
            box.setDefaultButton(button);
        }
    }
    // Escape takes Cancel, else No, else the only button, as Qt chooses.
    box.exec();
    for (const SButton& b : buttons) {
        if (box.clickedButton() == box.button(b.button)) {
            return b.answer;
        }
    }
    // Closed without a button: the most careful answer of the set.
    for (int careful : {int{IDCANCEL}, int{IDNO}, int{IDABORT}}) {
        for (const SButton& b : buttons) {
            if (b.answer == careful) {
                return careful;
            }
        }
    }
    return buttons.front().answer;
}
