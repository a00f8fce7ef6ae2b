/*
 * Takes the id, name and group of one caller. The caller of the dialog fills the public strings,
 * runs it, and reads the same strings back after it is accepted. It knows nothing of the lists, so
 * testing for a duplicate id is left to the page.
 */
#include "editor/pages/advanced/CAniEntryDlg.h"

#include <QFormLayout>
#include <QLineEdit>

#include "editor/pages/engine/Cp1252Validator.h"
#include "editor/pages/engine/EntryDialogButtons.h"
#include "editor/pages/engine/PageMessages.h"
#include "editor/pages/engine/PageText.h"
#include "widgets/AddControl.h"

CAniEntryDlg::CAniEntryDlg(bool addMode, QWidget* parent) : QDialog(parent) {
    setObjectName(QString::number(kDialogId));
    setWindowTitle(addMode ? QStringLiteral("Add New ANI Entry") : QStringLiteral("Edit ANI Entry"));
    auto* form = new QFormLayout(this);
    m_id = AddControl<QLineEdit>(this, "680");
    m_name = AddControl<QLineEdit>(this, "674");
    m_group = AddControl<QLineEdit>(this, "675");
    for (QLineEdit* edit : {m_id, m_name, m_group}) {
        // The edit is the validator's parent, so Qt deletes the two together.
        edit->setValidator(new CCp1252Validator(edit));
    }
    m_id->setEnabled(addMode);
    form->addRow(QStringLiteral("Caller I/D"), m_id);
    form->addRow(QStringLiteral("Caller Name"), m_name);
    form->addRow(QStringLiteral("Group"), m_group);
    AddEntryDialogButtons(this, form);
}

// The edits are filled here and not in the constructor, so the strings can be set at any time
// between construction and showing. Showing the dialog again replaces typed text with the strings.
void CAniEntryDlg::showEvent(QShowEvent* event) {
    m_id->setText(ShownText(m_strCallerId));
    m_name->setText(ShownText(m_strCallerName));
    m_group->setText(ShownText(m_strGroup));
    QDialog::showEvent(event);
}

void CAniEntryDlg::accept() {
    // The strings are overwritten before the id is checked, so they are results only once the
    // dialog has been accepted.
    m_strCallerId = StoredText(m_id->text());
    m_strCallerName = StoredText(m_name->text());
    m_strGroup = StoredText(m_group->text());
    // Blanks alone make an id; only an empty one is refused.
    if (m_strCallerId.empty()) {
        page_messages::Show("Caller ID cannot be blank");
        m_id->setFocus();
        return;
    }
    QDialog::accept();
}
