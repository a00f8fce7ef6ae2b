/*
 * Asks for a column label and an ALI field and leaves the answers in two public members, which the
 * caller reads after the dialog was accepted. The fields offered come from the layout passed to
 * the constructor, which is not kept afterwards.
 */
#include "editor/pages/function/CCallQueueColumnDlg.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLineEdit>

#include "editor/pages/engine/ComboList.h"
#include "editor/pages/engine/Cp1252Validator.h"
#include "editor/pages/engine/EntryDialogButtons.h"
#include "editor/pages/engine/PageMessages.h"
#include "editor/pages/engine/PageText.h"
#include "model/sidefiles/CE911AliTextDefs.h"
#include "widgets/AddControl.h"

CCallQueueColumnDlg::CCallQueueColumnDlg(const CE911AliTextDefs& layout, QWidget* parent) : QDialog(parent) {
    setObjectName(QString::number(kTemplateId));
    setWindowTitle(QStringLiteral("Add A Call Queue Column"));
    auto* form = new QFormLayout(this);
    m_pLabel = AddControl<QLineEdit>(this, "1243");
    m_pLabel->setValidator(new CCp1252Validator(m_pLabel));
    m_pField = AddControl<QComboBox>(this, "1245");
    for (const auto& [name, field] : layout.m_fields) {
        if (field != nullptr) {
            const int at = combo_list::AddString(m_pField, ShownText(name), true);
            // The field number travels with its entry, because the position in the list says
            // nothing about it.
            m_pField->setItemData(at, field->m_nFieldNumber);
        }
    }
    // Starts without a choice, so accept can tell that the user has not picked a field.
    combo_list::SetCurSel(m_pField, -1);
    form->addRow(QStringLiteral("Column Label"), m_pLabel);
    form->addRow(QStringLiteral("ALI Text Field"), m_pField);
    AddEntryDialogButtons(this, form);
}

void CCallQueueColumnDlg::accept() {
    m_strLabel = StoredText(m_pLabel->text());
    const int chosen = combo_list::GetCurSel(m_pField);
    if (chosen < 0) {
        // Returning without QDialog::accept keeps the dialog open, with the label still in its
        // edit for another try.
        page_messages::Show("Select an ALI field");
        return;
    }
    m_nAliField = m_pField->itemData(chosen).toInt();
    QDialog::accept();
}
