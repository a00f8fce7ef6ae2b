/*
 * Lets the operator pick one of several captions and gives back the page that belongs to it. The
 * list is filled in the order of m_rows, so a list row number is also the index of its page. The
 * page is stored on acceptance and copied out by Run before the dialog goes away.
 */
#include "runtime/diag/dialogs/CCamExplainSelectDlg.h"

#include <QListWidget>

#include "platform/CMessageBox.h"
#include "runtime/diag/dialogs/DiagTestControls.h"
#include "runtime/diag/dialogs/DiagTexts.h"
#include "widgets/ParentedDialog.h"

CCamExplainSelectDlg::CCamExplainSelectDlg(QWidget* parent,
                                           std::vector<std::pair<std::string, std::string>> rows)
    : QDialog(parent), m_rows(std::move(rows)) {
    setObjectName(QString::number(IDD));
    setWindowTitle(QStringLiteral("CAM Explain Select"));
    const CDialogUnits units(8);
    units.SetUp(*this, 200, 150);
    AddTestText(this, units, "IDC_PROMPT", "Select an audio path test for further explanation.", 7, 7, 186);
    m_list = AddControl<QListWidget>(this, "1004");
    units.Place(*m_list, 7, 18, 186, 104);
    // Reads m_rows because the rows parameter has already been moved from.
    for (const auto& [caption, page] : m_rows) {
        m_list->addItem(QString::fromStdString(caption));
    }
    auto* ok = AddTestButton(this, units, "1", "OK", 40, 128, 50);
    auto* cancel = AddTestButton(this, units, "2", "Cancel", 110, 128, 50);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &CCamExplainSelectDlg::accept);
    connect(cancel, &QPushButton::clicked, this, &CCamExplainSelectDlg::reject);
}

void CCamExplainSelectDlg::accept() {
    const int row = m_list->currentRow();
    // In Qt the current row is -1 when there is none, and a current row need not be selected, so
    // both are tested. The range checks come first because item(row) is dereferenced.
    if (row < 0 || row >= static_cast<int>(m_rows.size()) || !m_list->item(row)->isSelected()) {
        CMessageBox::Show("Please select an audio path from the list first.", kDiagMessageCaption);
        // Returning without QDialog::accept keeps the dialog open for another try.
        return;
    }
    m_page = m_rows[static_cast<size_t>(row)].second;
    QDialog::accept();
}

std::string CCamExplainSelectDlg::Run(QWidget* parent,
                                      std::vector<std::pair<std::string, std::string>> rows) {
    // Filled from inside the lambda, whose own return value only carries the button result; it
    // stays empty unless the dialog is accepted.
    std::string page;
    CMessageBox::RunModal(IDD, "CAM Explain Select", IDCANCEL, [&] {
        CParentedDialog<CCamExplainSelectDlg> dialog(parent, std::move(rows));
        const int result = dialog.Exec();
        if (result == QDialog::Accepted && dialog.Get() != nullptr) {
            page = dialog.Get()->Page();
        }
        return result == QDialog::Accepted ? IDOK : IDCANCEL;
    });
    return page;
}
