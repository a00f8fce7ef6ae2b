/*
 * Runs six numeric fields off one shared up-down: derived dialogs fill the fields with SetUpField,
 * place the controls and then call SelectField. From there m_current says which field the up-down
 * writes to. Turning it changes only the text of that field's edit; the number itself is stored
 * when TakeSpinPosition runs, as OnNowSetting does before it moves on.
 */
#include "runtime/ui/dialogs/CSpinFieldDlg.h"

#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>

#include "runtime/core/app/DaysInMonth.h"
#include "widgets/AddControl.h"
#include "widgets/CDialogUnits.h"

CSpinFieldDlg::CSpinFieldDlg(QWidget* parent, int spinId, int nowSettingId) : QDialog(parent) {
    m_spin = AddControl<QSpinBox>(this, QByteArray::number(spinId).constData());
    // The up-down writes into the current field's edit, as a buddy does.
    connect(m_spin, &QSpinBox::valueChanged, this,
            [this](int value) { m_fields[m_current].edit->setText(QString::asprintf("%02d", value)); });
    m_nowSetting = AddControl<QPushButton>(this, QByteArray::number(nowSettingId).constData());
    m_nowSetting->setAutoDefault(false);
    connect(m_nowSetting, &QPushButton::clicked, this, &CSpinFieldDlg::OnNowSetting);
}

void CSpinFieldDlg::SetUpField(size_t i, int editId, int x, int y, int value, int minimum, int maximum,
                               const char* label, bool month) {
    // Throws std::out_of_range for an index of 6 or more. ShowValue comes last because it needs
    // both the edit and the value.
    CSpinField& field = m_fields.at(i);
    field.edit = AddControl<QLineEdit>(this, QByteArray::number(editId).constData());
    CDialogUnits(8).Place(*field.edit, x, y, 16, 14);
    field.edit->setReadOnly(true);
    field.edit->setAlignment(Qt::AlignCenter);
    field.value = value;
    field.minimum = minimum;
    field.maximum = maximum;
    field.label = label;
    field.month = month;
    ShowValue(i);
}

void CSpinFieldDlg::PlaceControls(int spinX, int spinY, int buttonX, int buttonY, int buttonWidth) {
    const CDialogUnits units(8);
    units.Place(*m_spin, spinX, spinY, 30, 14);
    units.Place(*m_nowSetting, buttonX, buttonY, buttonWidth, 14);
}

void CSpinFieldDlg::ShowValue(size_t i) {
    m_fields[i].edit->setText(QString::asprintf("%02d", m_fields[i].value));
}

void CSpinFieldDlg::SelectField(size_t i) {
    m_current = i;
    CSpinField& field = m_fields[i];
    {
        // Without the blocker, setRange would clamp the previous field's number and write it into
        // the new field's edit, as 45 would show as 12 in a 1 to 12 field, before setValue put it
        // right.
        const QSignalBlocker blocker(m_spin);
        m_spin->setRange(field.minimum, field.maximum);
        m_spin->setValue(field.value);
    }
    m_nowSetting->setText(QLatin1String(field.label));
    field.edit->selectAll();
    field.edit->setFocus();
}

void CSpinFieldDlg::TakeSpinPosition() {
    // Keeps the low 16 bits, so a position below zero would be stored as a large positive number.
    m_fields[m_current].value = m_spin->value() & 0xFFFF;
    ShowValue(m_current);
}

void CSpinFieldDlg::FitDays(size_t monthField) {
    CSpinField& day = m_fields[monthField + 1];
    // Day 31 with the month turned to 4 gets maximum 30 and becomes 30. A longer month raises the
    // maximum and leaves the day alone.
    day.maximum = DaysInMonth(m_fields[monthField + 2].value, m_fields[monthField].value);
    if (day.value > day.maximum) {
        day.value = day.maximum;
        ShowValue(monthField + 1);
    }
}

void CSpinFieldDlg::OnNowSetting() {
    // The month must be stored before FitDays reads it.
    TakeSpinPosition();
    if (m_fields[m_current].month) {
        FitDays(m_current);
    }
    SelectField((m_current + 1) % kFieldCount);
}
