/*
 * Builds a one-line message dialog and turns what the operator does into notifications for the
 * main frame. A message travels from the edit through UpdateData(true) into m_strMessage, and only
 * then is the frame told to fetch it. Close, Escape and the window's own close request all end in
 * OnClose, which posts and leaves the dialog on screen.
 */
#include "runtime/ui/tdd/CTddMessageDlg.h"

#include <QCloseEvent>
#include <QEvent>
#include <QLineEdit>
#include <QPushButton>

#include "model/NotificationIds.h"
#include "model/RuntimeServices.h"
#include "platform/Cp1252.h"
#include "widgets/AddControl.h"
#include "widgets/CDialogUnits.h"

namespace {}  // namespace

// Qt::CustomizeWindowHint drops the default title bar buttons, so only the caption stays.
CTddMessageDlg::CTddMessageDlg(CNotificationHost& mainFrame)
    : QDialog(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), m_mainFrame(mainFrame) {
    setObjectName(QString::number(IDD));
    setWindowTitle(QStringLiteral("TDD Message"));
    setModal(false);
    const CDialogUnits units(10);
    units.SetUp(*this, 186, 63);

    m_pEdit = AddControl<QLineEdit>(this, "1129");
    units.Place(*m_pEdit, 6, 12, 174, 14);

    struct SButton {
        const char* id;
        const char* text;
        int x;
        void (CTddMessageDlg::*action)();
    };
    const SButton buttons[] = {
        {"1127", "Send", 9, &CTddMessageDlg::OnSend},
        {"1016", "Clear", 68, &CTddMessageDlg::OnClear},
        {"1005", "Close", 127, &CTddMessageDlg::OnClose},
    };
    for (const SButton& b : buttons) {
        auto* button = AddControl<QPushButton>(this, b.id, QLatin1String(b.text));
        units.Place(*button, b.x, 44, 50, 14);
        // Push buttons in a QDialog are auto-default, and Enter would press whichever has the
        // focus; with that off, Enter presses Send.
        button->setAutoDefault(false);
        connect(button, &QPushButton::clicked, this, b.action);
        if (b.action == &CTddMessageDlg::OnSend) {
            button->setDefault(true);
        }
    }
}

void CTddMessageDlg::Create() {
    if (parentWidget() != nullptr) {
        // setParent without flags would clear the window flags, so the present ones are passed
        // along.
        setParent(nullptr, windowFlags());
    }
    setModal(false);
}

void CTddMessageDlg::SetMessageText(std::string_view text) {
    m_strMessage.assign(text);
    UpdateData(false);
}

void CTddMessageDlg::UpdateData(bool saveAndValidate) {
    if (saveAndValidate) {
        m_strMessage = Utf8ToCp1252(m_pEdit->text().toStdString());
    } else {
        m_pEdit->setText(QString::fromStdString(Cp1252ToUtf8(m_strMessage)));
    }
}

void CTddMessageDlg::FocusMessage() {
    m_pEdit->setFocus();
}

void CTddMessageDlg::OnSend() {
    // The text has to be stored before the post, since the frame reads m_strMessage and not the
    // edit.
    UpdateData(true);
    m_mainFrame.PostNotification(NotifyId::ProcessKeyEntryText, 0);
}

void CTddMessageDlg::OnClear() {
    SetMessageText("");
    FocusMessage();
}

void CTddMessageDlg::OnClose() {
    m_mainFrame.PostNotification(NotifyId::CloseKeyEntry, 0);
}

void CTddMessageDlg::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    // This event comes on losing activation too, hence the second test.
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
        FocusMessage();
    }
}

void CTddMessageDlg::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    FocusMessage();
}

void CTddMessageDlg::closeEvent(QCloseEvent* event) {
    // Only the main frame hides the dialog.
    event->ignore();
    OnClose();
}
