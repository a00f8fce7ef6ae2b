/*
 * Shows the encoder history through a group and a date filter and writes the filtered pages to a
 * report. The history object owns both the filter and the selected entries, while the dialog
 * copies the filter between it and the controls. A change normally runs through Refresh, which
 * stores the filter, has the history select its entries and rebuilds the rows from them. That
 * order is needed, because each step reads what the one before left in the history. Saving selects
 * again and builds the report from the history, not from the rows on screen.
 */
#include "runtime/ui/dialogs/CEncoderHistoryDlg.h"

#include <array>
#include <string>

#include <QButtonGroup>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTreeWidget>

#include "platform/CFileSaveChooser.h"
#include "platform/CMessageBox.h"
#include "platform/CRootFolder.h"
#include "platform/Cp1252.h"
#include "runtime/keys/paging/CEncoderHistory.h"
#include "runtime/ui/dialogs/CTouchKeyboardDlg.h"
#include "widgets/AddControl.h"
#include "widgets/CDialogUnits.h"
#include "widgets/CWaitCursor.h"
#include "widgets/ParentedDialog.h"

namespace {

constexpr const char* kEncoderHistoryTitle = "Encoder History";
constexpr size_t kGroupNameLength = 15;

// A column's title and its width, counted in widths of the letter M so that it follows the list's
// font.
struct SColumn {
    const char* title;
    int widthInM;
};
// FillList writes cells by position, so this order must match its own: the time in column 0, then
// the six texts.
constexpr std::array<SColumn, 7> kColumns = {{
    {"Date/Time", 11},
    {"Page Name", 9},
    {"Format", 6},
    {"Call Number", 8},
    {"Group", 8},
    {"Channel Name", 8},
    {"Frequency", 8},
}};

QString Text(const char* text) {
    return QString::fromStdString(Cp1252ToUtf8(text));
}

}  // namespace

CEncoderHistoryDlg::CEncoderHistoryDlg(CEncoderHistory& history, QWidget* parent)
    : QDialog(parent), m_history(history) {
    setObjectName(QString::number(IDD));
    setWindowTitle(QLatin1String(kEncoderHistoryTitle));
    const CDialogUnits units(8);
    units.SetUp(*this, 440, 250);

    m_list = AddControl<QTreeWidget>(this, "1004");
    units.Place(*m_list, 7, 7, 426, 160);
    m_list->setRootIsDecorated(false);
    m_list->setUniformRowHeights(true);
    m_list->setColumnCount(static_cast<int>(kColumns.size()));
    QStringList titles;
    for (const SColumn& column : kColumns) {
        titles << QLatin1String(column.title);
    }
    m_list->setHeaderLabels(titles);
    const int m = QFontMetrics(m_list->font()).horizontalAdvance(QLatin1Char('M'));
    for (size_t i = 0; i < kColumns.size(); ++i) {
        // Where the font gives no width for M, 12 pixels stand in: the first column is then 11 *
        // 12 = 132 wide.
        m_list->setColumnWidth(static_cast<int>(i), (m > 0 ? m : 12) * kColumns[i].widthInM);
    }

    auto* groups = AddControl<QGroupBox>(this, "IDC_GROUP_SELECTION", QStringLiteral("Group Selection"));
    units.Place(*groups, 7, 172, 220, 50);
    m_allGroups = AddControl<QRadioButton>(this, "1269", QStringLiteral("All Groups"));
    units.Place(*m_allGroups, 14, 184, 70, 10);
    m_selectedGroup = AddControl<QRadioButton>(this, "1270", QStringLiteral("Selected Group"));
    units.Place(*m_selectedGroup, 14, 202, 70, 10);
    m_groupName = AddControl<QLineEdit>(this, "1271");
    units.Place(*m_groupName, 88, 200, 80, 13);
    auto* edit = AddControl<QPushButton>(this, "1010", QStringLiteral("Edit"));
    units.Place(*edit, 172, 199, 48, 14);
    // All four radio buttons are made on the dialog itself, not in the group boxes. Without
    // separate button groups they would exclude one another, and choosing a date range would clear
    // the group choice.
    auto* groupButtons = new QButtonGroup(this);
    groupButtons->addButton(m_allGroups);
    groupButtons->addButton(m_selectedGroup);

    auto* range = AddControl<QGroupBox>(this, "IDC_REPORT_RANGE", QStringLiteral("Report Range"));
    units.Place(*range, 233, 172, 90, 50);
    m_allDates = AddControl<QRadioButton>(this, "1275", QStringLiteral("All"));
    units.Place(*m_allDates, 240, 184, 60, 10);
    m_today = AddControl<QRadioButton>(this, "1276", QStringLiteral("Today"));
    units.Place(*m_today, 240, 202, 60, 10);
    auto* dateButtons = new QButtonGroup(this);
    dateButtons->addButton(m_allDates);
    dateButtons->addButton(m_today);

    m_total = AddControl<QLabel>(this, "1278", QStringLiteral("Total Pages: "));
    units.Place(*m_total, 7, 230, 120, 10);
    auto* save = AddControl<QPushButton>(this, "1263", QStringLiteral("Save To File"));
    units.Place(*save, 329, 228, 50, 14);
    auto* ok = AddControl<QPushButton>(this, "1", QStringLiteral("OK"));
    units.Place(*ok, 383, 228, 50, 14);
    ok->setDefault(true);

    // The controls take over the filter kept in the history before the first selection is made,
    // and before the signals are connected, so opening the dialog does not trigger a refresh.
    UpdateData(false);
    m_history.SelectEntries();
    FillList();

    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(save, &QPushButton::clicked, this, [this] { OnSaveToFile(); });
    connect(edit, &QPushButton::clicked, this, [this] { OnEditGroup(); });
    // clicked is sent for the operator's clicks but not for setChecked(), so the handlers and
    // UpdateData can set the buttons without starting another refresh.
    connect(m_allDates, &QRadioButton::clicked, this, [this] { OnAllDates(); });
    connect(m_today, &QRadioButton::clicked, this, [this] { OnToday(); });
    connect(m_allGroups, &QRadioButton::clicked, this, [this] { OnAllGroups(); });
    connect(m_selectedGroup, &QRadioButton::clicked, this, [this] { OnSelectedGroup(); });
    connect(m_groupName, &QLineEdit::textChanged, this, [this] { OnGroupNameChanged(); });
}

CEncoderHistoryDlg::~CEncoderHistoryDlg() = default;

void CEncoderHistoryDlg::UpdateData(bool saveAndValidate) {
    if (saveAndValidate) {
        std::string name = Utf8ToCp1252(m_groupName->text().toStdString());
        // The limit applies after conversion to CP1252, where a character is one byte, so the cut
        // cannot split one. A name of 18 characters is stored as its first 15, while the field
        // keeps showing all 18.
        if (name.size() > kGroupNameLength) {
            name.resize(kGroupNameLength);
        }
        m_history.SetFilter(m_allGroups->isChecked(), name, m_allDates->isChecked());
        return;
    }
    // Setting the name here must not pass for typing, which would send half-updated controls back
    // to the history.
    const QSignalBlocker blocker(m_groupName);
    m_groupName->setText(Text(m_history.SelectedGroup().c_str()));
    (m_history.AllGroups() ? m_allGroups : m_selectedGroup)->setChecked(true);
    (m_history.AllDates() ? m_allDates : m_today)->setChecked(true);
}

void CEncoderHistoryDlg::Refresh() {
    UpdateData(true);
    m_history.SelectEntries();
    FillList();
}

void CEncoderHistoryDlg::FillList() {
    const CWaitCursor wait;
    // Deletes the old rows as well, since the tree owns its items.
    m_list->clear();
    // The rows are collected first and handed over in one call, so the tree does not update itself
    // for each. It takes ownership of them there.
    QList<QTreeWidgetItem*> rows;
    for (int i = 0; i < m_history.SelectedCount(); ++i) {
        const CEncoderHistory::Entry& entry = m_history.Selected(i);
        auto* row = new QTreeWidgetItem();
        row->setText(0, QString::fromStdString(CEncoderHistory::FormatTime(entry.time)));
        const std::array<const char*, 6> texts = {entry.pageName.data(),   entry.format.data(),
                                                  entry.callNumber.data(), entry.group.data(),
                                                  entry.channel.data(),    entry.frequency.data()};
        for (size_t c = 0; c < texts.size(); ++c) {
            // Column 0 holds the time, so the texts are shifted by one: the frequency, at index 5,
            // goes to column 6.
            row->setText(static_cast<int>(c) + 1, Text(texts[c]));
        }
        rows.push_back(row);
    }
    m_list->addTopLevelItems(rows);
    m_total->setText(QStringLiteral("Total Pages: %1").arg(rows.size()));
}

void CEncoderHistoryDlg::OnAllDates() {
    // After a click the button is already checked; setting it makes a direct call of this method
    // work the same way.
    m_allDates->setChecked(true);
    Refresh();
}

void CEncoderHistoryDlg::OnToday() {
    m_today->setChecked(true);
    Refresh();
}

void CEncoderHistoryDlg::OnAllGroups() {
    m_allGroups->setChecked(true);
    Refresh();
}

void CEncoderHistoryDlg::OnSelectedGroup() {
    m_selectedGroup->setChecked(true);
    // With no name yet, the list and the stored filter stay as they are. Typing the first
    // character then refreshes through OnGroupNameChanged.
    if (!m_groupName->text().isEmpty()) {
        Refresh();
    }
}

void CEncoderHistoryDlg::OnGroupNameChanged() {
    // Under All Groups the name has no effect on the list, so it waits in the field until the next
    // refresh stores it.
    if (m_selectedGroup->isChecked()) {
        Refresh();
    }
}

void CEncoderHistoryDlg::OnEditGroup() {
    std::string text = Utf8ToCp1252(m_groupName->text().toStdString());
    // When the keyboard is not left with OK, the field and the filter are untouched.
    if (CTouchKeyboardDlg::Run(this, "Group Name", text) != IDOK) {
        return;
    }
    {
        // Keeps setText() from refreshing through OnGroupNameChanged, as the refresh below would
        // then be a second one. The blocker's scope ends before it.
        const QSignalBlocker blocker(m_groupName);
        m_groupName->setText(Text(text.c_str()));
    }
    if (!text.empty()) {
        Refresh();
    }
}

void CEncoderHistoryDlg::OnSaveToFile() {
    const auto path = CFileSaveChooser::Ask({.folder = CRootFolder::ProgramPath(),
                                             .fileName = m_history.GetPositionName(),
                                             .defaultExtension = "txt",
                                             .filter = "Encoder History Report Files (*.txt) | *.txt"});
    if (!path) {
        return;
    }
    // Works from the filter last stored in the history; the controls are not read and the rows are
    // not refilled. The report must be built after the selection and before it is written.
    m_history.SelectEntries();
    m_history.BuildReport();
    if (!m_history.WriteReport(*path)) {
        CMessageBox::Show(kWriteError, kEncoderHistoryTitle, MessageButtons::Ok);
    }
}

int CEncoderHistoryDlg::Run(QWidget* parent, CEncoderHistory& history) {
    return CMessageBox::RunModal(IDD, kEncoderHistoryTitle, IDOK, [&] {
        CParentedDialog<CEncoderHistoryDlg> dialog(history, parent);
        // QDialog::accept() ends with 1 and Escape with 0, which become IDOK and IDCANCEL.
        return dialog.Exec() == 0 ? static_cast<int>(IDCANCEL) : static_cast<int>(IDOK);
    });
}
