#pragma once

#include <string>
#include <string_view>

#include <QDialog>

class CNotificationHost;
class QLineEdit;

// The small modeless "TDD Message" dialog in which the operator types a
// message for the caller of a TDD call. It never hides itself: "Send" posts
// "Process Key Entry Text" (32919) and "Close" posts "Close Key Entry"
// (32918) to the main frame, which takes the message text and hides the
// dialog. The main frame creates it once and then shows and hides it.
class CTddMessageDlg : public QDialog {
public:
    enum { IDD = 179, IDC_MESSAGE = 1129, IDC_SEND = 1127, IDC_CLEAR = 1016, IDC_CLOSE = 1005 };

    explicit CTddMessageDlg(CNotificationHost& mainFrame);

    // Makes the dialog a modeless top-level window of its own (no parent).
    void Create();

    // The message text as last taken from the edit (UpdateData).
    const std::string& GetMessageText() const { return m_strMessage; }
    // Sets the message text and shows it in the edit.
    void SetMessageText(std::string_view text);
    // true: the edit's text becomes the message text; false: the edit shows
    // the message text.
    void UpdateData(bool saveAndValidate);

    // Puts the focus on the edit.
    void FocusMessage();

    void OnSend();
    void OnClear();
    void OnClose();

    // Escape asks the main frame to close the dialog, as "Close" does.
    void reject() override { OnClose(); }

protected:
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    CNotificationHost& m_mainFrame;
    QLineEdit* m_pEdit;
    std::string m_strMessage;
};
