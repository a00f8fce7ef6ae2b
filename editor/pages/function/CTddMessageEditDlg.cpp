/*
 * Lets the user edit one string: the constructor puts the given text in a line edit, and accept()
 * copies the edited text back into m_strText for the caller to read.
 */
#include "editor/pages/function/CTddMessageEditDlg.h"

#include <QFormLayout>
#include <QLineEdit>

#include "editor/pages/engine/Cp1252Validator.h"
#include "editor/pages/engine/EntryDialogButtons.h"
#include "editor/pages/engine/PageText.h"
#include "widgets/AddControl.h"

CTddMessageEditDlg::CTddMessageEditDlg(const std::string& text, QWidget* parent)
    : QDialog(parent), m_strText(text) {
    setObjectName(QString::number(kTemplateId));
    setWindowTitle(text.empty() ? QStringLiteral("Add A TDD Message") : QStringLiteral("Edit A TDD Message"));
    auto* form = new QFormLayout(this);
    m_pEdit = AddControl<QLineEdit>(this, "1231");
    m_pEdit->setValidator(new CCp1252Validator(m_pEdit));
    m_pEdit->setText(ShownText(text));
    m_pEdit->setMinimumWidth(360);
    form->addRow(m_pEdit);
    AddEntryDialogButtons(this, form);
}

// Stores before the base call ends the dialog. Rejecting it skips this, so m_strText keeps the
// text passed in.
void CTddMessageEditDlg::accept() {
    m_strText = StoredText(m_pEdit->text());
    QDialog::accept();
}
