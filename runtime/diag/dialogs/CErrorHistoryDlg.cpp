/*
 * Lists the records of the error log, all or only the active ones, and lets the user clear or
 * explain them. Fill is the one place that creates rows, and it stores the record index in each
 * item; SelectedRecords reads these indexes back for clearing and explaining. Clearing is offered
 * only in the active view: Show All disables both clear buttons and ShowActive enables them again.
 * The range clear works on the log itself and not on the rows shown.
 */
#include "runtime/diag/dialogs/CErrorHistoryDlg.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

#include "platform/CMessageBox.h"
#include "runtime/diag/CErrorLog.h"
#include "runtime/diag/dialogs/CDiagHelpDlg.h"
#include "runtime/diag/dialogs/CErrorExplanationDlg.h"
#include "runtime/diag/dialogs/DiagTexts.h"
#include "runtime/diag/dialogs/ErrorLogWalk.h"
#include "widgets/AddControl.h"
#include "widgets/CDialogUnits.h"
#include "widgets/ParentedDialog.h"

namespace {

// The captions must stay in step with the columns of CErrorLog::FormatRecord, which supplies the
// row texts. The cut used for the explanation leaves off the date and time, which that dialog
// shows in fields of its own.
constexpr const char* kHeader =
    "Type Channel Name  C/S   Error                             MM/DD/YY HH:MM:SS";
// The explanation shows the header cut to the columns it has.
constexpr size_t kExplanationHeader = 59;
constexpr const char* kConfirmClear = "Are you sure you want to clear the selected errors?";
constexpr const char* kSelectFirst = "Please select an item in the list";

}  // namespace

CErrorHistoryDlg::CErrorHistoryDlg(QWidget* parent, const CDiagDialogServices& services)
    : CDialogBase(IDD, parent), m_services(services) {
    setWindowTitle(QStringLiteral("Error History"));
    const CDialogUnits units(8);
    units.SetUp(*this, 400, 240);
    auto* header = AddControl<QLabel>(this, "1163", QString::fromLatin1(kHeader));
    header->setFont(DiagListFont());
    units.Place(*header, 7, 7, 386, 9);
    m_list = AddControl<QListWidget>(this, "1004");
    m_list->setFont(DiagListFont());
    // A click toggles a row without dropping the others, so several records can be cleared at
    // once. OnExplain has to check for a single one itself.
    m_list->setSelectionMode(QAbstractItemView::MultiSelection);
    units.Place(*m_list, 7, 17, 386, 188);
    m_showAll = AddControl<QRadioButton>(this, "1165", QStringLiteral("Show All"));
    units.Place(*m_showAll, 7, 212, 50, 10);
    m_showActive = AddControl<QRadioButton>(this, "1166", QStringLiteral("Show Active"));
    units.Place(*m_showActive, 7, 224, 55, 10);
    auto button = [&](const char* id, const char* caption, int x) {
        auto* b = AddControl<QPushButton>(this, id, QString::fromLatin1(caption));
        b->setAutoDefault(false);
        units.Place(*b, x, 214, 50, 15);
        return b;
    };
    m_clearRange = button("1008", "Clear Range", 70);
    m_clearSelected = button("1192", "Clear Selected", 124);
    auto* explain = button("1164", "Explain", 178);
    auto* help = button("1010", "Help", 232);
    auto* ok = button("1", "OK", 343);
    ok->setDefault(true);

    connect(m_showAll, &QRadioButton::clicked, this, [this] {
        Fill(true);
        m_clearRange->setEnabled(false);
        m_clearSelected->setEnabled(false);
    });
    connect(m_showActive, &QRadioButton::clicked, this, [this] { ShowActive(); });
    connect(m_clearRange, &QPushButton::clicked, this, [this] { OnClearRange(); });
    connect(m_clearSelected, &QPushButton::clicked, this, [this] { OnClearSelected(); });
    connect(explain, &QPushButton::clicked, this, [this] { OnExplain(); });
    connect(help, &QPushButton::clicked, this, [this] { CDiagHelpDlg::Run(this, kHelpTopic); });
    connect(ok, &QPushButton::clicked, this, [this] { done(IDOK); });

    // Checking the button from code does not emit clicked, so the list is filled explicitly. The
    // clear buttons are enabled by default, as the active view needs them.
    m_showActive->setChecked(true);
    Fill(false);
}

int CErrorHistoryDlg::Run(QWidget* parent, const CDiagDialogServices& services) {
    return CMessageBox::RunModal(IDD, "Error History", IDOK, [&] {
        CParentedDialog<CErrorHistoryDlg> dialog(parent, services);
        return dialog.Exec();
    });
}

bool CErrorHistoryDlg::OnInitDialog() {
    CDialogBase::OnInitDialog();
    move(0, 20);
    return true;
}

// Rebuilds the list and so drops the selection. With records 0 and 2 active and 1 inactive, the
// active view puts record 2 in row 1, which is why the item carries the index and the row number
// is not used.
void CErrorHistoryDlg::Fill(bool all) {
    m_list->clear();
    const CErrorLog& log = m_services.Log();
    WalkErrorLog(log, [&](int index, const CErrorRecord& record) {
        if (!all && record.active == 0) {
            return;
        }
        // Passing the list to the constructor appends the item and hands its ownership to the
        // list.
        auto* item = new QListWidgetItem(QString::fromStdString(log.FormatRecord(record)), m_list);
        item->setData(kRecordRole, index);
    });
}

// Also sets the radio button, because OnClearRange calls this without a click on it.
void CErrorHistoryDlg::ShowActive() {
    m_showActive->setChecked(true);
    Fill(false);
    m_clearRange->setEnabled(true);
    m_clearSelected->setEnabled(true);
}

std::vector<int> CErrorHistoryDlg::SelectedRecords() const {
    std::vector<int> records;
    for (int row = 0; row < m_list->count(); ++row) {
        if (m_list->item(row)->isSelected()) {
            records.push_back(m_list->item(row)->data(kRecordRole).toInt());
        }
    }
    return records;
}

void CErrorHistoryDlg::OnClearSelected() {
    // The indexes are collected before the confirmation, so the records cleared are those that
    // were selected when the button was pressed.
    const std::vector<int> records = SelectedRecords();
    if (records.empty()) {
        CMessageBox::Show(kSelectFirst, kDiagMessageCaption);
        return;
    }
    if (CMessageBox::Show(kConfirmClear, kDiagMessageCaption, MessageButtons::OkCancel,
                          MessageIcon::Question) != IDOK) {
        return;
    }
    for (int index : records) {
        m_services.Log().ClearErrorAt(index);
    }
    if (!m_showAll->isChecked()) {
        // Reads the log again, so the rows show its state after the clearing.
        Fill(false);
    }
}

void CErrorHistoryDlg::OnClearRange() {
    // The range is kept in members, so the next call passes the host whatever they hold by then.
    // Any answer other than OK or select all leaves the log untouched.
    const int answer = m_services.Host().ShowDateRange(this, m_rangeStart, m_rangeStop);
    if (answer != IDOK && answer != CDiagDialogHost::kDateRangeSelectAll) {
        return;
    }
    if (CMessageBox::Show(kConfirmClear, kDiagMessageCaption, MessageButtons::OkCancel,
                          MessageIcon::Question) != IDOK) {
        return;
    }
    const bool everything = answer == CDiagDialogHost::kDateRangeSelectAll;
    const int64_t start = m_rangeStart.GetTime();
    const int64_t stop = m_rangeStop.GetTime();
    std::vector<int> records;
    // The walk only gathers indexes and the clearing follows once it has ended, so the log is not
    // changed while it is being walked.
    WalkErrorLog(m_services.Log(), [&](int index, const CErrorRecord& record) {
        const auto raised = static_cast<int64_t>(record.raisedAt);
        // Both ends count: with a range from 1000 to 2000, a record raised at 2000 is taken and
        // one at 2001 is not. Select all ignores the times, and neither case looks at whether a
        // record is active.
        if (everything || (raised >= start && raised <= stop)) {
            records.push_back(index);
        }
    });
    for (int index : records) {
        m_services.Log().ClearErrorAt(index);
    }
    ShowActive();
}

// Needs exactly one selected record and says which condition failed. The card tests may explain it
// themselves; otherwise the general dialog opens.
void CErrorHistoryDlg::OnExplain() {
    const std::vector<int> records = SelectedRecords();
    if (records.empty()) {
        CMessageBox::Show(kSelectFirst, kDiagMessageCaption);
        return;
    }
    if (records.size() > 1) {
        CMessageBox::Show("Please select a single error, then press Explain", kDiagMessageCaption);
        return;
    }
    if (m_services.Tests().ExplainQplLoopError(this, records.front())) {
        return;
    }
    std::string line;
    // SelectedRecords returns only indexes, so the text is fetched here. With a single row
    // selected, the loop can find only that one.
    for (int row = 0; row < m_list->count(); ++row) {
        if (m_list->item(row)->isSelected()) {
            line = m_list->item(row)->text().toStdString();
        }
    }
    CErrorExplanationDlg::Run(this, m_services, line, records.front(),
                              std::string(kHeader).substr(0, kExplanationHeader));
}
