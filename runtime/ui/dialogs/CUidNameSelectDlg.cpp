/*
 * Lets the operator pick a unit from a sorted list of names and hands back its id, site and home.
 * Clicking or activating an item goes through TakeRow, which looks the unit up in the database,
 * and ends the dialog with IDOK. The custom button passes the current choice to CUidCallInfoDlg
 * and ends this dialog only if that one returns IDOK. The database is held by reference and must
 * outlive the dialog.
 */
#include "runtime/ui/dialogs/CUidNameSelectDlg.h"

#include <QListWidget>
#include <QPushButton>

#include "model/sidefiles/CEFJDatabase.h"
#include "model/sidefiles/CEFJEntries.h"
#include "platform/CMessageBox.h"
#include "runtime/ui/dialogs/CUidCallInfoDlg.h"
#include "runtime/ui/dialogs/NameSelectList.h"
#include "widgets/AddControl.h"
#include "widgets/CDialogUnits.h"
#include "widgets/ParentedDialog.h"

namespace {

constexpr const char* kUidNameSelectCaption = "Select The Name To Call";

}  // namespace

CUidNameSelectDlg::CUidNameSelectDlg(const CEFJDatabase& database, QWidget* parent)
    : QDialog(parent), m_database(database) {
    setObjectName(QString::number(IDD));
    setWindowTitle(QLatin1String(kUidNameSelectCaption));
    const CDialogUnits units(8);
    units.SetUp(*this, 160, 170);
    m_pList = AddControl<QListWidget>(this, "1104");
    units.Place(*m_pList, 7, 7, 146, 136);
    auto choose = [this](QListWidgetItem* item) {
        TakeRow(m_pList->row(item));
        done(IDOK);
    };
    connect(m_pList, &QListWidget::itemClicked, this, choose);
    connect(m_pList, &QListWidget::itemActivated, this, choose);
    auto* custom = AddControl<QPushButton>(this, "1005", QStringLiteral("Custom UID"));
    units.Place(*custom, 20, 149, 55, 14);
    custom->setAutoDefault(false);
    connect(custom, &QPushButton::clicked, this, &CUidNameSelectDlg::OnCustomUid);
    auto* cancel = AddControl<QPushButton>(this, "2", QStringLiteral("Cancel"));
    units.Place(*cancel, 85, 149, 55, 14);
    cancel->setAutoDefault(false);
    connect(cancel, &QPushButton::clicked, this, [this] { done(IDCANCEL); });
    // Fills the list, so the dialog has its names even before a caller sets a unit.
    SetUnitId(0);
}

// Rebuilds the whole list and selects by the unit's name. m_site and m_home are not touched here;
// TakeRow and the keypad set them.
void CUidNameSelectDlg::SetUnitId(uint16_t unitId) {
    m_unitId = unitId;
    std::vector<std::pair<std::string, uint16_t>> names;
    for (const auto& [id, unit] : m_database.m_units) {
        names.emplace_back(unit->m_strName, id);
    }
    FillNameSelectList(*m_pList, std::move(names), m_database.GetUnitName(unitId));
}

int CUidNameSelectDlg::Run(const CEFJDatabase& database, QWidget* parent, uint16_t& unitId, uint16_t& site,
                           uint16_t& home) {
    return CMessageBox::RunModal(IDD, kUidNameSelectCaption, IDCANCEL, [&] {
        CParentedDialog<CUidNameSelectDlg> dialog(database, parent);
        dialog.Get()->SetUnitId(unitId);
        if (dialog.Exec() != IDOK || dialog.Get() == nullptr) {
            return static_cast<int>(IDCANCEL);
        }
        unitId = dialog.Get()->GetUnitId();
        site = dialog.Get()->GetSite();
        home = dialog.Get()->GetHome();
        return static_cast<int>(IDOK);
    });
}

void CUidNameSelectDlg::TakeRow(int row) {
    m_unitId = NameSelectId(*m_pList, row);
    // An id the database does not hold leaves the site and home as they were.
    if (const CEFJ_UIDEntry* unit = m_database.FindUnit(m_unitId)) {
        m_site = unit->m_wSite;
        m_home = unit->m_wHome;
    }
}

void CUidNameSelectDlg::OnCustomUid() {
    // currentRow is -1 when there is no current item; the keypad then opens with the id, site and
    // home already held.
    if (m_pList->currentRow() >= 0) {
        TakeRow(m_pList->currentRow());
    }
    uint16_t unitId = m_unitId;
    uint16_t site = m_site;
    uint16_t home = m_home;
    // When the keypad is cancelled, this dialog stays open and its choice stands.
    if (CUidCallInfoDlg::Run(this, unitId, site, home) == IDOK) {
        m_unitId = unitId;
        m_site = site;
        m_home = home;
        done(IDOK);
    }
}
