#pragma once

#include <string>

#include <QDialog>

class CTextBox;

// "Enter A Message To Send": a free text for a printed or faxed ALI
// record, typed in the field or on the on-screen keyboard.
class CMessageEntryDlg : public QDialog {
public:
    enum { IDD = 181, IDC_MESSAGE = 1131, IDC_KEYBOARD = 1005 };

    explicit CMessageEntryDlg(QWidget* parent);

    // IDOK with the message typed, else IDCANCEL; the message is emptied
    // first.
    static int Run(std::string& message, QWidget* parent);

    const std::string& GetMessage() const { return m_message; }

    // "On Screen Keyboard": the keyboard starts empty; its text replaces the
    // message only when it ends with OK.
    void OnKeyboard();

    void accept() override;

private:
    CTextBox* m_pEdit;
    std::string m_message;
};
