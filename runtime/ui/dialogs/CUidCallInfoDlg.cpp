/*
 * Edits three 16-bit numbers on a keypad drawn in the dialog. A radio click sets m_field, and the
 * digit keys and Clear then work on that field's edit. While the operator types, the numbers exist
 * only as text in the edits; accept turns the text back into m_values, so the getters give the
 * typed numbers only after OK. Run puts the caller's values in and copies them out again on IDOK
 * alone.
 */
#include "runtime/ui/dialogs/CUidCallInfoDlg.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "platform/CMessageBox.h"
#include "widgets/AddControl.h"
#include "widgets/CDialogUnits.h"
#include "widgets/ParentedDialog.h"

namespace {

constexpr const char* kUidCallInfoCaption = "Enter UID Call Information";
constexpr int kMaxValue = 65535;

}  // namespace

CUidCallInfoDlg::CUidCallInfoDlg(QWidget* parent) : QDialog(parent) {
    setObjectName(QString::number(IDD));
    setWindowTitle(QLatin1String(kUidCallInfoCaption));
    const CDialogUnits units(8);
    units.SetUp(*this, 200, 150);

    // The rows stand in the order of Field, because the loop uses one index for the row, the
    // arrays and the Field value the radio chooses. Moving a row would make its radio choose
    // another number.
    const struct {
        const char* radioId;
        const char* editId;
        const char* text;
        int y;
    } fields[] = {{"1105", "1106", "UID", 7}, {"1109", "1107", "Site", 25}, {"1110", "1108", "HOME", 43}};
    for (size_t i = 0; i < m_edits.size(); ++i) {
        m_radios[i] = AddControl<QRadioButton>(this, fields[i].radioId, QLatin1String(fields[i].text));
        units.Place(*m_radios[i], 7, fields[i].y + 2, 40, 10);
        connect(m_radios[i], &QRadioButton::clicked, this, [this, i] { ChooseField(static_cast<Field>(i)); });
        m_edits[i] = AddControl<QLineEdit>(this, fields[i].editId);
        units.Place(*m_edits[i], 50, fields[i].y, 60, 14);
        // The keypad alone writes the numbers.
        m_edits[i]->setReadOnly(true);
    }

    const struct {
        const char* id;
        char digit;
        int x;
        int y;
    } keys[] = {
        {"1005", '1', 120, 7},  {"1006", '2', 145, 7},  {"1007", '3', 170, 7},  {"1008", '4', 120, 27},
        {"1009", '5', 145, 27}, {"1010", '6', 170, 27}, {"1011", '7', 120, 47}, {"1013", '8', 145, 47},
        {"1014", '9', 170, 47}, {"1015", '0', 145, 67},
    };
    for (const auto& key : keys) {
        auto* button = AddControl<QPushButton>(this, key.id, QString(QLatin1Char(key.digit)));
        units.Place(*button, key.x, key.y, 22, 18);
        button->setAutoDefault(false);
        // Pressing a digit leaves the keyboard focus where it was.
        button->setFocusPolicy(Qt::NoFocus);
        connect(button, &QPushButton::clicked, this, [this, digit = key.digit] { OnDigit(digit); });
    }
    auto* clear = AddControl<QPushButton>(this, "1016", QStringLiteral("Clear"));
    units.Place(*clear, 120, 67, 22, 18);
    clear->setAutoDefault(false);
    connect(clear, &QPushButton::clicked, this, &CUidCallInfoDlg::OnClear);

    auto* ok = AddControl<QPushButton>(this, "1", QStringLiteral("OK"));
    units.Place(*ok, 40, 128, 50, 14);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &CUidCallInfoDlg::accept);
    auto* cancel = AddControl<QPushButton>(this, "2", QStringLiteral("Cancel"));
    units.Place(*cancel, 110, 128, 50, 14);
    cancel->setAutoDefault(false);
    connect(cancel, &QPushButton::clicked, this, [this] { done(IDCANCEL); });

    // Both calls need the edits and radios made above, so they come last.
    SetValues(0, 0, 0);
    ChooseField(kUnitId);
}

void CUidCallInfoDlg::SetValues(uint16_t unitId, uint16_t site, uint16_t home) {
    m_values = {unitId, site, home};
    for (size_t i = 0; i < m_edits.size(); ++i) {
        m_edits[i]->setText(QString::number(m_values[i]));
    }
}

int CUidCallInfoDlg::Run(QWidget* parent, uint16_t& unitId, uint16_t& site, uint16_t& home) {
    return CMessageBox::RunModal(IDD, kUidCallInfoCaption, IDCANCEL, [&] {
        CParentedDialog<CUidCallInfoDlg> dialog(parent);
        dialog.Get()->SetValues(unitId, site, home);
        // The dialog pointer is checked again after Exec, before the values are read; null counts
        // as Cancel and leaves the caller's variables alone.
        if (dialog.Exec() != IDOK || dialog.Get() == nullptr) {
            return static_cast<int>(IDCANCEL);
        }
        unitId = dialog.Get()->GetUnitId();
        site = dialog.Get()->GetSite();
        home = dialog.Get()->GetHome();
        return static_cast<int>(IDOK);
    });
}

void CUidCallInfoDlg::ChooseField(Field field) {
    m_field = field;
    for (size_t i = 0; i < m_radios.size(); ++i) {
        // setChecked does not emit clicked, so this does not call ChooseField again.
        m_radios[i]->setChecked(i == static_cast<size_t>(field));
    }
}

void CUidCallInfoDlg::OnDigit(char digit) {
    QLineEdit& edit = *m_edits[m_field];
    const QString text = edit.text() + QLatin1Char(digit);
    // The length test comes first: five digits make at most 99999, which toInt can read. 6553
    // followed by 5 gives 65535 and is taken; followed by 6 it gives 65536 and is refused. Leading
    // zeros count as digits.
    if (text.size() > kMaxDigits || text.toInt() > kMaxValue) {
        QApplication::beep();
        return;
    }
    edit.setText(text);
}

void CUidCallInfoDlg::OnClear() {
    m_edits[m_field]->clear();
}

void CUidCallInfoDlg::accept() {
    // The keypad keeps every text a number of at most 65535; an empty field
    // is 0.
    for (size_t i = 0; i < m_edits.size(); ++i) {
        m_values[i] = static_cast<uint16_t>(m_edits[i]->text().toUInt());
    }
    // The values must be stored before this, since Run reads them once Exec returns.
    done(IDOK);
}
