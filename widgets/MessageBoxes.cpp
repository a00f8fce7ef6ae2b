/*
 * Translates a message request into a QMessageBox and its result back into an answer code.
 * MessageBoxButtonsOf pairs each answer with a Qt button, and ShowMessageBox uses the same list
 * twice: to add the buttons, and after the modal run to find the one clicked. Without a match, or
 * with the box gone, the answer comes from CMessageBox::CarefulAnswer.
 */
#include "widgets/MessageBoxes.h"

#include <string>

#include <QApplication>
#include <QPushButton>

#include "platform/CMessageBox.h"
#include "platform/Cp1252.h"
#include "widgets/ParentedDialog.h"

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

QString FromStored(const std::string& text) {
    // fromStdString reads UTF-8, so the text is converted from code page 1252 first: byte 0xE9
    // becomes the two bytes 0xC3 0xA9.
    return QString::fromStdString(Cp1252ToUtf8(text));
}

}  // namespace

std::vector<SMessageBoxButton> MessageBoxButtonsOf(MessageButtons buttons) {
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
    // Serves Ok and a value outside the enumeration, so the list is never empty.
    return {{IDOK, QMessageBox::Ok}};
}

int ShowMessageBox(const CMessageRequest& request) {
    // The active window may close while the box runs (a notification
    // changing screens) and take the box with it.
    CParentedDialog<QMessageBox> holder(IconOf(request.icon), FromStored(request.caption),
                                        FromStored(request.text), QMessageBox::NoButton,
                                        QApplication::activeWindow());
    QMessageBox& box = *holder.Get();
    const std::vector<SMessageBoxButton> buttons = MessageBoxButtonsOf(request.buttons);
    for (const SMessageBoxButton& b : buttons) {
        QPushButton* button = box.addButton(b.button);
        button->setObjectName(QString::number(b.answer));
        // A default answer that is not in the set matches nothing, and the choice is left to Qt.
        if (b.answer == request.defaultAnswer) {
            box.setDefaultButton(button);
        }
    }
    // Escape takes Cancel, else No, else the only button, as Qt chooses.
    holder.Exec();
    // Tested before box is used again: the reference dangles once the parent has deleted the box.
    if (holder.Get() == nullptr) {
        return CMessageBox::CarefulAnswer(request.buttons);
    }
    for (const SMessageBoxButton& b : buttons) {
        // Each standard button occurs once in a set, so box.button finds exactly the one added
        // above.
        if (box.clickedButton() == box.button(b.button)) {
            return b.answer;
        }
    }
    // Closed without a button: the most careful answer of the set.
    return CMessageBox::CarefulAnswer(request.buttons);
}
