/*
 * Asks for the name, start and length of one ALI text field and checks them against the layout it
 * was given. It only reads the layout: the caller copies the results out of the public members
 * after the dialog is accepted. For an existing field, SetField must be called before the dialog
 * is run.
 */
#include "editor/pages/advanced/CAliFieldDlg.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLineEdit>

#include "editor/pages/engine/ComboList.h"
#include "editor/pages/engine/EntryDialogButtons.h"
#include "editor/pages/engine/NumberText.h"
#include "editor/pages/engine/PageMessages.h"
#include "editor/pages/engine/PageText.h"
#include "editor/pages/function/FunctionPageUtils.h"
#include "model/sidefiles/CE911AliTextDefs.h"
#include "widgets/AddControl.h"

CAliFieldDlg::CAliFieldDlg(const CE911AliTextDefs& layout, QWidget* parent)
    : QDialog(parent), m_layout(layout) {
    // The layout is kept by reference, so it must outlive the dialog.
    setObjectName(QString::number(kDialogId));
    setWindowTitle(QStringLiteral("Add ALI Text Field"));
    auto* form = new QFormLayout(this);
    m_name = AddControl<QComboBox>(this, "831");
    m_start = AddControl<QLineEdit>(this, "832");
    m_length = AddControl<QLineEdit>(this, "833");
    form->addRow(QStringLiteral("Field Name"), m_name);
    form->addRow(QStringLiteral("Start Position"), m_start);
    form->addRow(QStringLiteral("Length"), m_length);
    AddEntryDialogButtons(this, form);
    FillAliFieldCombo(m_name);
    combo_list::SetCurSel(m_name, m_name->count() > 0 ? 0 : -1);
    m_start->setText(QStringLiteral("1"));
    m_length->setText(QStringLiteral("1"));
}

void CAliFieldDlg::SetField(const std::string& name, int32_t start, int32_t length) {
    // The name being edited is already in the layout, so this flag turns off the duplicate test in
    // accept.
    m_bEditMode = true;
    const int index = m_name->findText(ShownText(name), Qt::MatchExactly);
    combo_list::SetCurSel(m_name, index);
    m_name->setEnabled(false);
    m_start->setText(QString::number(start));
    m_length->setText(QString::number(length));
}

std::optional<int32_t> CAliFieldDlg::ReadPosition(QLineEdit* edit) {
    // The limit is read at each call. With a total of 200, both 1 and 200 pass, while 0 and 201
    // get the range message and text that is no integer gets the other one. The comparison is done
    // in 64 bits, before the value is narrowed.
    const int64_t high = m_layout.m_nTotalLength;
    const auto value = ParseStrictInteger(edit->text().toStdString());
    if (!value || *value < 1 || *value > high) {
        page_messages::Show(value ? page_messages::IntegerOutOfRange(1, high)
                                  : page_messages::NotAnInteger());
        edit->setFocus();
        edit->selectAll();
        return std::nullopt;
    }
    return static_cast<int32_t>(*value);
}

void CAliFieldDlg::accept() {
    const std::string name = StoredText(m_name->currentText());
    if (!m_bEditMode && m_layout.m_fields.find(name) != m_layout.m_fields.end()) {
        page_messages::Show("This field name has already been used");
        return;
    }
    const auto start = ReadPosition(m_start);
    if (!start) {
        return;
    }
    const auto length = ReadPosition(m_length);
    if (!length) {
        return;
    }
    // The name goes along so that a field being edited does not collide with its own old range.
    if (m_layout.Overlaps(name, *start, *length)) {
        page_messages::Show("This field overlaps with an existing text field");
        return;
    }
    // Results are stored only after every check has passed, so a refused entry leaves the members
    // as they were.
    m_strFieldName = name;
    m_nStart = *start;
    m_nLength = *length;
    // The field number travels as the list item's data. With nothing selected it keeps its earlier
    // value, initially -1.
    if (const int index = combo_list::GetCurSel(m_name); index >= 0) {
        m_nFieldNumber = m_name->itemData(index).toInt();
    }
    QDialog::accept();
}
