/*
 * Lets the user pick three statistics settings from drop-down lists, where the index of an item is
 * the value of the setting. Edit is the whole round trip: it loads the caller's values with
 * SetSelections, runs the dialog and copies the result back after OK. The lists, the selections
 * and the caller's array share one order, so a setting is found by its position in all three.
 */
#include "runtime/ui/dialogs/CStatisticsIntervalDlg.h"

#include <string>

#include <QComboBox>
#include <QLabel>
#include <QPushButton>

#include "model/sysmap/QelChoices.h"
#include "platform/CMessageBox.h"
#include "widgets/AddControl.h"
#include "widgets/CDialogUnits.h"
#include "widgets/ParentedDialog.h"

namespace {

constexpr const char* kStatisticsIntervalTitle = "Set Statistics Print Intervals";

}  // namespace

CStatisticsIntervalDlg::CStatisticsIntervalDlg(QWidget* parent) : QDialog(parent) {
    setObjectName(QString::number(IDD));
    setWindowTitle(QLatin1String(kStatisticsIntervalTitle));
    const CDialogUnits units(8);
    units.SetUp(*this, 186, 120);

    struct SField {
        const char* id;
        const char* caption;
        std::span<const char* const> choices;
    };
    // This order fixes which array element belongs to which list; moving a row here would swap
    // settings for the callers.
    const std::array<SField, 3> fields = {{
        {"484", "Statistics Print Interval", kStatisticsPrintIntervalChoices},
        {"485", "Shift Duration", kShiftDurationChoices},
        {"486", "Shift Starting Time", kShiftStartingTimeChoices},
    }};
    for (size_t i = 0; i < fields.size(); ++i) {
        // The rows start at 8, 38 and 68 units, with the caption at the top and its list 10 units
        // lower.
        const int y = 8 + static_cast<int>(i) * 30;
        const std::string labelId = std::string("IDC_LABEL_") + fields[i].id;
        auto* label = AddControl<QLabel>(this, labelId.c_str(), QLatin1String(fields[i].caption));
        units.Place(*label, 10, y, 166, 9);
        QComboBox* combo = AddControl<QComboBox>(this, fields[i].id);
        for (const char* choice : fields[i].choices) {
            combo->addItem(QLatin1String(choice));
        }
        units.Place(*combo, 10, y + 10, 166, 60);
        m_combos[i] = combo;
    }
    auto* ok = AddControl<QPushButton>(this, "1", QStringLiteral("OK"));
    units.Place(*ok, 40, 100, 50, 14);
    ok->setDefault(true);
    auto* cancel = AddControl<QPushButton>(this, "2", QStringLiteral("Cancel"));
    units.Place(*cancel, 96, 100, 50, 14);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void CStatisticsIntervalDlg::SetSelections(const std::array<int, 3>& selections) {
    m_selections = selections;
    for (size_t i = 0; i < m_combos.size(); ++i) {
        const int value = selections[i];
        // A value outside the list shows as no choice: with five items, 5 or -2 gives index -1.
        // m_selections keeps the raw value until accept overwrites it.
        m_combos[i]->setCurrentIndex(value >= 0 && value < m_combos[i]->count() ? value : -1);
    }
}

void CStatisticsIntervalDlg::accept() {
    for (size_t i = 0; i < m_combos.size(); ++i) {
        // A list left without a choice yields -1, so an out-of-range value that was passed in
        // comes back as -1 after OK.
        m_selections[i] = m_combos[i]->currentIndex();
    }
    QDialog::accept();
}

bool CStatisticsIntervalDlg::Edit(QWidget* parent, std::array<int, 3>& values) {
    const int answer = CMessageBox::RunModal(IDD, kStatisticsIntervalTitle, IDCANCEL, [&] {
        CParentedDialog<CStatisticsIntervalDlg> dialog(parent);
        dialog.Get()->SetSelections(values);
        // Get() is tested after Exec because the dialog may be gone by then; the values are read
        // only from a dialog that still exists and was accepted. Otherwise the caller's array
        // stays untouched.
        if (dialog.Exec() != QDialog::Accepted || dialog.Get() == nullptr) {
            return static_cast<int>(IDCANCEL);
        }
        values = dialog.Get()->GetSelections();
        return static_cast<int>(IDOK);
    });
    return answer == IDOK;
}
