/*
 * Asks for an operator's name, login id and password and closes with OK only when they pass its
 * checks. The caller fills the two public strings before the dialog is shown; showEvent copies
 * them into the fields, and accept copies the fields back and checks them. The password does not
 * go into a member string: it stays in its field until TakePassword reads it.
 */
#include "editor/pages/advanced/COperatorEntryDlg.h"

#include <QFormLayout>
#include <QLineEdit>

#include "editor/pages/engine/Cp1252Validator.h"
#include "editor/pages/engine/EntryDialogButtons.h"
#include "editor/pages/engine/PageMessages.h"
#include "editor/pages/engine/PageText.h"
#include "model/sidefiles/COpPasswordList.h"
#include "widgets/AddControl.h"

// The login list is kept by reference and must outlive the dialog.
COperatorEntryDlg::COperatorEntryDlg(const COpPasswordList& logins, bool editMode, QWidget* parent)
    : QDialog(parent), m_logins(logins), m_bEditMode(editMode) {
    setObjectName(QString::number(kDialogId));
    setWindowTitle(editMode ? QStringLiteral("Edit Operator Settings")
                            : QStringLiteral("Add A New Operator"));
    auto* form = new QFormLayout(this);
    m_name = AddControl<QLineEdit>(this, "790");
    m_login = AddControl<QLineEdit>(this, "788");
    m_password = AddControl<QLineEdit>(this, "789");
    for (QLineEdit* edit : {m_name, m_login, m_password}) {
        edit->setValidator(new CCp1252Validator(edit));
    }
    m_password->setEchoMode(QLineEdit::Password);
    m_login->setEnabled(!editMode);
    form->addRow(QStringLiteral("Operator Name"), m_name);
    form->addRow(QStringLiteral("Login ID"), m_login);
    form->addRow(QStringLiteral("Password"), m_password);
    AddEntryDialogButtons(this, form);
}

COperatorEntryDlg::~COperatorEntryDlg() {
    // The child fields still exist here; the base class deletes them after this body.
    m_password->clear();
}

void COperatorEntryDlg::showEvent(QShowEvent* event) {
    m_name->setText(ShownText(m_strOperatorName));
    m_login->setText(ShownText(m_strLoginId));
    QDialog::showEvent(event);
}

void COperatorEntryDlg::accept() {
    m_strOperatorName = StoredText(m_name->text());
    m_strLoginId = StoredText(m_login->text());
    const auto refuse = [](QLineEdit* edit, const char* message) {
        page_messages::Show(message);
        edit->setFocus();
    };
    if (m_strOperatorName.empty()) {
        return refuse(m_name, "The operator's name cannot be empty!");
    }
    if (m_strLoginId.empty()) {
        return refuse(m_login, "The login name cannot be empty");
    }
    // Editing with no password keeps the one held.
    if (!m_bEditMode && m_password->text().isEmpty()) {
        return refuse(m_password, "The password cannot be empty");
    }
    // In edit mode the login field is disabled, so the user cannot type a new id and none is
    // looked up.
    if (!m_bEditMode && m_logins.HasLogin(m_strLoginId)) {
        return refuse(m_login, "This Login ID is already in use");
    }
    QDialog::accept();
}

// A second call without new typing returns an empty string, so the caller must keep the first
// result.
std::string COperatorEntryDlg::TakePassword() {
    std::string typed = StoredText(m_password->text());
    m_password->clear();
    return typed;
}
