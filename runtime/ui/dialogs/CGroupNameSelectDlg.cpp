/*
 * Lists the database's groups by name and returns the id of the one picked. The constructor copies
 * the names and ids out of the database and hands them to the shared list helpers, which also turn
 * a row back into its id. Run passes the id on to the caller if the dialog ended with IDOK.
 */
#include "runtime/ui/dialogs/CGroupNameSelectDlg.h"

#include <QListWidget>
#include <QPushButton>

#include "model/sidefiles/CEFJDatabase.h"
#include "model/sidefiles/CEFJEntries.h"
#include "platform/CMessageBox.h"
#include "runtime/ui/dialogs/NameSelectList.h"
#include "widgets/AddControl.h"
#include "widgets/CDialogUnits.h"
#include "widgets/ParentedDialog.h"

namespace {

constexpr const char* kGroupNameSelectCaption = "Select A Group Name";

}  // namespace

CGroupNameSelectDlg::CGroupNameSelectDlg(uint16_t groupId, const CEFJDatabase& database, QWidget* parent)
    : QDialog(parent), m_groupId(groupId) {
    setObjectName(QString::number(IDD));
    setWindowTitle(QLatin1String(kGroupNameSelectCaption));
    const CDialogUnits units(8);
    units.SetUp(*this, 160, 170);
    m_pList = AddControl<QListWidget>(this, "1103");
    units.Place(*m_pList, 7, 7, 146, 136);
    std::vector<std::pair<std::string, uint16_t>> names;
    // The map is keyed by id, so each pair is turned round to put the name first. Every entry must
    // hold a group, as the pointer is followed unchecked.
    for (const auto& [id, group] : database.m_groups) {
        names.emplace_back(group->m_strName, id);
    }
    FillNameSelectList(*m_pList, std::move(names), database.GetGroupName(groupId));
    // Picking a row is the whole choice, with no OK button. The id is stored before done(),
    // because Run reads it afterwards.
    auto choose = [this](QListWidgetItem* item) {
        m_groupId = NameSelectId(*m_pList, m_pList->row(item));
        done(IDOK);
    };
    connect(m_pList, &QListWidget::itemClicked, this, choose);
    // Also lets the keyboard choose. If one action raises both signals, the second stores the same
    // id again.
    connect(m_pList, &QListWidget::itemActivated, this, choose);
    auto* cancel = AddControl<QPushButton>(this, "2", QStringLiteral("Cancel"));
    units.Place(*cancel, 55, 149, 50, 14);
    cancel->setAutoDefault(false);
    connect(cancel, &QPushButton::clicked, this, [this] { done(IDCANCEL); });
}

int CGroupNameSelectDlg::Run(uint16_t& groupId, const CEFJDatabase& database, QWidget* parent) {
    return CMessageBox::RunModal(IDD, kGroupNameSelectCaption, IDCANCEL, [&] {
        CParentedDialog<CGroupNameSelectDlg> dialog(groupId, database, parent);
        // Any other ending, 0 from Escape included, becomes IDCANCEL before groupId is written.
        if (dialog.Exec() != IDOK || dialog.Get() == nullptr) {
            return static_cast<int>(IDCANCEL);
        }
        groupId = dialog.Get()->GetGroupId();
        return static_cast<int>(IDOK);
    });
}
