/*
 * Collects the texts of a new phone book entry and leaves them in public members for the caller to
 * read once exec() has returned Accepted. The dialog changes no book itself; the count it shows is
 * the number passed in.
 */
#include "editor/pages/function/CPhoneBookEntryAddDlg.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

#include "editor/pages/engine/Cp1252Validator.h"
#include "editor/pages/engine/EntryDialogButtons.h"
#include "editor/pages/engine/PageText.h"
#include "widgets/AddControl.h"

namespace {

// The validator is a child of its edit and is deleted with it.
QLineEdit* AddEdit(QDialog* dialog, QFormLayout* form, const char* id, const char* label) {
    auto* edit = AddControl<QLineEdit>(dialog, id);
    edit->setValidator(new CCp1252Validator(edit));
    form->addRow(QString::fromLatin1(label), edit);
    return edit;
}

}  // namespace

CPhoneBookEntryAddDlg::CPhoneBookEntryAddDlg(int entryCount, QWidget* parent) : QDialog(parent) {
    setObjectName(QString::number(kTemplateId));
    setWindowTitle(QStringLiteral("Add New Entry"));
    auto* form = new QFormLayout(this);
    m_pName = AddEdit(this, form, "1161", "Name");
    m_pNumber = AddEdit(this, form, "1164", "Number");
    m_pFax = AddEdit(this, form, "1163", "Fax");
    m_pComments = AddEdit(this, form, "1162", "Comments");
    auto* count = AddControl<QLineEdit>(this, "1166");
    count->setReadOnly(true);
    count->setText(QString::asprintf("%d", entryCount));
    auto* countLine = new QHBoxLayout;
    countLine->addWidget(count);
    countLine->addWidget(new QLabel(QStringLiteral("(Maximum is 1000)"), this));
    form->addRow(QStringLiteral("Number Of Entries"), countLine);
    AddEntryDialogButtons(this, form);
}

// The members are filled before the base class closes the dialog. Cancelling does not come through
// here, so they then stay empty.
void CPhoneBookEntryAddDlg::accept() {
    m_strName = StoredText(m_pName->text());
    m_strNumber = StoredText(m_pNumber->text());
    m_strFax = StoredText(m_pFax->text());
    m_strComments = StoredText(m_pComments->text());
    QDialog::accept();
}
