/*
 * Shows one of three caller lists at a time and edits private copies of all of them. The copies
 * are taken straight from the working map when the controls are made and written straight back
 * when the page saves, bypassing the sheet's settings copy. The index of the decoder list picks
 * which copy is shown and which one Add, Edit and Delete change.
 */
#include "editor/pages/advanced/CAniListsPage.h"

#include <QComboBox>
#include <QTreeWidget>

#include "editor/pages/advanced/CAniEntryDlg.h"
#include "editor/pages/advanced/ListColumns.h"
#include "editor/pages/engine/ComboList.h"
#include "editor/pages/engine/PageMessages.h"
#include "editor/pages/engine/PageText.h"
#include "model/sysmap/CQelMap.h"
#include "platform/CMessageBox.h"

using namespace page_rows;

namespace {

// The order is binding: the index in this list also selects the list in MapList and in m_lists, so
// 1 must stay GE-Star in all three.
constexpr auto kDecoders = std::to_array<const char*>({"MDC-1200", "GE-Star", "Transcrypt"});

const CPageTable& AniTable() {
    static const CPageTable table = [] {
        CPageTable t{253, "ANI Lists", {}};
        CPageRow decoder = Custom(CAniListsPage::kDecoderId, ERowKind::indexCombo, "");
        decoder.choices = kDecoders;
        t.rows = {decoder, List(CAniListsPage::kListId, ""), Button(CAniListsPage::kAddId, "Add"),
                  Button(CAniListsPage::kEditId, "Edit"), Button(CAniListsPage::kDeleteId, "Delete")};
        return t;
    }();
    return table;
}

// The working map's list of a decoder (0 MDC-1200, 1 GE-Star, 2 Transcrypt).
CQelInfo::AniList& MapList(CQelInfo& info, int decoder) {
    // Any index other than 0 or 1 gives the Transcrypt list.
    return decoder == 0 ? info.m_aniMdc1200 : decoder == 1 ? info.m_aniGeStar : info.m_aniTranscrypt;
}

}  // namespace

CAniListsPage::CAniListsPage() : CAdvancedSetupPage(AniTable()) {
    SetListButtons(kAddId, kEditId, kDeleteId);
}

// The entries are held by unique pointers, so each is made anew and the two lists share nothing.
// Null entries are dropped, which lets FillRows use every entry without a test. The destination is
// cleared first, so it must not be the source itself.
void CAniListsPage::CopyAniList(CQelInfo::AniList& destination, const CQelInfo::AniList& source) {
    destination.clear();
    for (const auto& [id, entry] : source) {
        if (entry != nullptr) {
            destination[id] = std::make_unique<CAniListEntry>(entry->m_strCallerName, entry->m_strGroup);
        }
    }
}

void CAniListsPage::OnControlsMade() {
    for (int i = 0; i < 3; ++i) {
        CopyAniList(m_lists[static_cast<size_t>(i)], MapList(WorkMap().m_qelInfo, i));
    }
    // The shown index and the decoder list are set to 0 together, because OnControlEvent refills
    // the rows only when the two differ.
    m_nShown = 0;
    combo_list::SetCurSel(ControlAs<QComboBox>(kDecoderId), 0);
    auto* list = ControlAs<QTreeWidget>(kListId);
    list->setColumnCount(3);
    list->setHeaderLabels(
        {QStringLiteral("Caller I/D"), QStringLiteral("Caller Name"), QStringLiteral("Group")});
    list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    ShareListColumns(list, {1, 1, 1});
    FillRows();
}

void CAniListsPage::FillRows() {
    auto* list = ControlAs<QTreeWidget>(kListId);
    list->clear();
    // Each entry goes in at the top: the rows read in reverse key order.
    for (const auto& [id, entry] : m_lists[static_cast<size_t>(m_nShown)]) {
        auto* row = new QTreeWidgetItem(
            {ShownText(id), ShownText(entry->m_strCallerName), ShownText(entry->m_strGroup)});
        // The row carries its key as data, apart from the visible text, and SelectedId reads it
        // from there.
        row->setData(0, Qt::UserRole, ShownText(id));
        list->insertTopLevelItem(0, row);
    }
}

// All three lists are written, changed or not. Being copies, they leave the page free to go on
// editing without touching the map until the next save.
bool CAniListsPage::OnSaved() {
    for (int i = 0; i < 3; ++i) {
        CopyAniList(MapList(WorkMap().m_qelInfo, i), m_lists[static_cast<size_t>(i)]);
    }
    return true;
}

void CAniListsPage::OnControlEvent(int id) {
    switch (id) {
        // Choosing another decoder changes only the view, so it must not reach the base, which
        // would mark the page modified. Choosing the same one again leaves the rows and their
        // selection alone.
        case kDecoderId: {
            const int index = combo_list::GetCurSel(ControlAs<QComboBox>(kDecoderId));
            if (index >= 0 && index != m_nShown) {
                m_nShown = index;
                FillRows();
            }
            break;
        }
        default:
            CAdvancedSetupPage::OnControlEvent(id);
            break;
    }
}

std::string CAniListsPage::SelectedId(const char* noSelection) const {
    const QList<QTreeWidgetItem*> selected = ControlAs<QTreeWidget>(kListId)->selectedItems();
    // The list allows several rows to be selected, but exactly one is accepted here. None or two
    // give the same message and an empty id.
    if (selected.size() != 1) {
        page_messages::Show(noSelection);
        return {};
    }
    return StoredText(selected.front()->data(0, Qt::UserRole).toString());
}

void CAniListsPage::OnAdd() {
    CAniEntryDlg dialog(true, this);
    if (dialog.exec() != QDialog::Accepted) {
        return;
    }
    CQelInfo::AniList& shown = m_lists[static_cast<size_t>(m_nShown)];
    // Only the shown list is searched, so the same id may stand under another decoder. The dialog
    // is already closed at this point, so a refused entry has to be typed again.
    if (shown.find(dialog.m_strCallerId) != shown.end()) {
        page_messages::Show("There already is a caller I/D = " + dialog.m_strCallerId +
                            " in the ANI list, cannot add a duplicate         caller I/D");
        return;
    }
    shown[dialog.m_strCallerId] = std::make_unique<CAniListEntry>(dialog.m_strCallerName, dialog.m_strGroup);
    SetModified(true);
    FillRows();
}

void CAniListsPage::OnEdit() {
    const std::string id = SelectedId("Please select an item to edit first");
    CQelInfo::AniList& shown = m_lists[static_cast<size_t>(m_nShown)];
    const auto it = shown.find(id);
    // An empty id means the message was already shown. The dialog refuses empty ids, so none added
    // here is shut out by this test.
    if (id.empty() || it == shown.end()) {
        return;
    }
    CAniEntryDlg dialog(false, this);
    dialog.m_strCallerId = id;
    dialog.m_strCallerName = it->second->m_strCallerName;
    dialog.m_strGroup = it->second->m_strGroup;
    if (dialog.exec() != QDialog::Accepted) {
        return;
    }
    // The id is fixed in edit mode, so the entry keeps its key and its place. Two cells are
    // updated instead of refilling, which keeps the row selected.
    it->second->m_strCallerName = dialog.m_strCallerName;
    it->second->m_strGroup = dialog.m_strGroup;
    // SelectedId has made sure that exactly one row is selected, and the rows are not rebuilt
    // before this line.
    QTreeWidgetItem* row = ControlAs<QTreeWidget>(kListId)->selectedItems().front();
    row->setText(1, ShownText(dialog.m_strCallerName));
    row->setText(2, ShownText(dialog.m_strGroup));
    SetModified(true);
}

void CAniListsPage::OnDelete() {
    const std::string id = SelectedId("Please select an item to delete");
    CQelInfo::AniList& shown = m_lists[static_cast<size_t>(m_nShown)];
    const auto it = shown.find(id);
    if (id.empty() || it == shown.end()) {
        return;
    }
    if (CMessageBox::Show("Are you sure you want to delete this item?", page_messages::kCaption,
                          MessageButtons::OkCancel, MessageIcon::Question) != IDOK) {
        return;
    }
    // Removes the entry from the page's copy only. The working map keeps it until OnSaved runs.
    shown.erase(it);
    SetModified(true);
    FillRows();
}
