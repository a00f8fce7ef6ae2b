/*
 * Edits the server name and address in the settings copy and the operator logins in a separate
 * password file. OnControlsMade loads that file into m_logins and makes a row for each entry;
 * m_rowEntries holds the rows' own copies, keyed by row pointer. Adding, editing and deleting
 * change only those copies and set m_bListChanged. OnSaved then writes a list rebuilt from the
 * rows and, on success, brings m_logins up to date, so until then m_logins holds the last loaded
 * or saved state.
 */
#include "editor/pages/advanced/CAdvancedNetworkPage.h"

#include <QTreeWidget>

#include "editor/pages/advanced/CIpAddressEdit.h"
#include "editor/pages/advanced/COperatorEntryDlg.h"
#include "editor/pages/advanced/ListColumns.h"
#include "editor/pages/advanced/SideFileSave.h"
#include "editor/pages/engine/PageMessages.h"
#include "editor/pages/engine/PageText.h"
#include "model/sysmap/CQelInfo.h"
#include "platform/CMessageBox.h"

using namespace page_rows;
using namespace advanced_rows;

namespace {

const CPageTable& NetworkTable() {
    static const CPageTable table{
        304,
        "Network",
        {
            Group(-1, "Server"),
            Bound(MakeRow(CAdvancedNetworkPage::kServerNameId, ERowKind::textEdit, "Server Name"),
                  Setting(&CQelInfo::m_strServerName)),
            Custom(CAdvancedNetworkPage::kAddressId, ERowKind::custom, "Server IP Address"),
            Group(-2, "Operator Passwords"),
            List(CAdvancedNetworkPage::kListId, ""),
            Button(CAdvancedNetworkPage::kAddId, "Add"),
            Button(CAdvancedNetworkPage::kEditId, "Edit"),
            Button(CAdvancedNetworkPage::kDeleteId, "Delete"),
        },
    };
    return table;
}

}  // namespace

CAdvancedNetworkPage::CAdvancedNetworkPage() : CAdvancedSetupPage(NetworkTable()) {
    SetListButtons(kAddId, kEditId, kDeleteId);
}

CAdvancedNetworkPage::~CAdvancedNetworkPage() = default;

QWidget* CAdvancedNetworkPage::MakeCustomControl(const CPageRow& row) {
    if (row.id != kAddressId) {
        return CAdvancedSetupPage::MakeCustomControl(row);
    }
    auto* address = new CIpAddressEdit(this);
    address->SetOnChange([this] { SetModified(true); });
    return address;
}

void CAdvancedNetworkPage::OnControlsMade() {
    auto* list = ControlAs<QTreeWidget>(kListId);
    list->setColumnCount(3);
    list->setHeaderLabels(
        {QStringLiteral("Operator Name"), QStringLiteral("Login ID"), QStringLiteral("Password")});
    list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    ShareListColumns(list, {2, 1, 1});
    // Starts afresh, since the keys in m_rowEntries are pointers to rows and would mean nothing
    // for a new list.
    m_rowEntries.clear();
    m_logins.DeleteAll();
    m_bListChanged = false;
    const auto path = COpPasswordList::FilePath();
    std::error_code ec;
    // A missing file is normal and just gives an empty list; only a file that exists while Load
    // answers 0 counts as unreadable. ec keeps exists from throwing.
    const bool unreadable = m_logins.Load() == 0 && path && std::filesystem::exists(*path, ec);
    if (unreadable) {
        // Nothing of a file that does not read whole is offered for editing;
        // the first save keeps the file aside and says so.
        m_logins.DeleteAll();
        return;
    }
    for (const auto& [loginId, entry] : m_logins.Entries()) {
        if (entry != nullptr) {
            auto copy = std::make_unique<COpPasswordEntry>();
            // The row gets its own copy, so edits do not reach m_logins before they are saved.
            copy->CopyFrom(*entry);
            AddRow(loginId, std::move(copy));
        }
    }
}

QTreeWidgetItem* CAdvancedNetworkPage::AddRow(const std::string& loginId,
                                              std::unique_ptr<COpPasswordEntry> entry) {
    auto* row = new QTreeWidgetItem(
        {ShownText(entry->m_strOperatorName), ShownText(loginId), QString::fromLatin1(kHiddenPassword)});
    // Each row goes in at the top, so a new operator appears first and entries loaded as A, B, C
    // are shown as C, B, A.
    ControlAs<QTreeWidget>(kListId)->insertTopLevelItem(0, row);
    m_rowEntries[row] = std::move(entry);
    return row;
}

void CAdvancedNetworkPage::LoadRow(const CPageRow& row) {
    if (row.id == kAddressId) {
        dynamic_cast<CIpAddressEdit*>(Control(kAddressId))->SetAddress(Settings().m_dwServerAddress);
        return;
    }
    CAdvancedSetupPage::LoadRow(row);
}

bool CAdvancedNetworkPage::SaveRow(const CPageRow& row) {
    if (row.id == kAddressId) {
        Settings().m_dwServerAddress = dynamic_cast<CIpAddressEdit*>(Control(kAddressId))->Address();
        return true;
    }
    return CAdvancedSetupPage::SaveRow(row);
}

bool CAdvancedNetworkPage::OnSaved() {
    // An untouched list leaves the password file alone. This also keeps a file that could not be
    // read from being replaced by an empty list when only the server settings were changed.
    if (!m_bListChanged) {
        return true;
    }
    // The file is written from the rows, in row order; a later row of the
    // same login id replaces an earlier one.
    auto* list = ControlAs<QTreeWidget>(kListId);
    COpPasswordList logins;
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* row = list->topLevelItem(i);
        const auto it = m_rowEntries.find(row);
        if (it == m_rowEntries.end()) {
            continue;
        }
        auto entry = std::make_unique<COpPasswordEntry>();
        entry->CopyFrom(*it->second);
        // The login id is kept nowhere but in column 1 of the row, so it is converted back from
        // the shown text.
        logins.SetAt(StoredText(row->text(1)), std::move(entry));
    }
    // The first callback tells whether a file reads whole, the second writes the new list.
    const bool saved = SaveSideFile(
        COpPasswordList::FilePath(),
        [](const std::filesystem::path& path) {
            COpPasswordList check;
            return check.LoadFile(path) == 1;
        },
        [&logins](const std::filesystem::path& path) { return logins.SaveFile(path) == 1; });
    // After a failed write m_logins keeps its old content and m_bListChanged stays set, so the
    // next save tries again.
    if (saved) {
        m_logins.DeleteAll();
        for (const auto& [loginId, entry] : logins.Entries()) {
            auto copy = std::make_unique<COpPasswordEntry>();
            copy->CopyFrom(*entry);
            m_logins.SetAt(loginId, std::move(copy));
        }
    }
    // A failed write was told; the page may still be left.
    return true;
}

// Answers the row only when exactly one is selected. The list allows several, and both none and
// several end in a message, so callers just return on nullptr.
QTreeWidgetItem* CAdvancedNetworkPage::SelectedRow() const {
    const auto* list = ControlAs<QTreeWidget>(kListId);
    if (list->topLevelItemCount() == 0) {
        page_messages::Show("No items in the list");
        return nullptr;
    }
    const QList<QTreeWidgetItem*> selected = list->selectedItems();
    if (selected.size() != 1) {
        page_messages::Show("Select an operator by clicking on the Operator Name first!");
        return nullptr;
    }
    return selected.front();
}

void CAdvancedNetworkPage::OnAdd() {
    COperatorEntryDlg dialog(m_logins, false, this);
    if (dialog.exec() != QDialog::Accepted) {
        return;
    }
    // The typed password is hashed at once and forgotten.
    auto entry = std::make_unique<COpPasswordEntry>(dialog.m_strOperatorName, dialog.TakePassword());
    auto* list = ControlAs<QTreeWidget>(kListId);
    const QString login = ShownText(dialog.m_strLoginId);
    // The rows are searched because m_logins lacks operators added since the last save; a login
    // added twice in one session is caught only here.
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        if (list->topLevelItem(i)->text(1) == login) {
            page_messages::Show("The operator with a Login ID of " + dialog.m_strLoginId +
                                " has already been entered. The login name must be unique");
            return;
        }
    }
    SetModified(true);
    m_bListChanged = true;
    list->scrollToItem(AddRow(dialog.m_strLoginId, std::move(entry)));
}

void CAdvancedNetworkPage::OnEdit() {
    QTreeWidgetItem* row = SelectedRow();
    if (row == nullptr) {
        return;
    }
    // The reference stays valid while the dialog is open, because the map owns the entry until
    // OnDelete erases it.
    COpPasswordEntry& entry = *m_rowEntries.at(row);
    COperatorEntryDlg dialog(m_logins, true, this);
    dialog.m_strOperatorName = entry.m_strOperatorName;
    dialog.m_strLoginId = StoredText(row->text(1));
    if (dialog.exec() != QDialog::Accepted) {
        return;
    }
    SetModified(true);
    m_bListChanged = true;
    // Only the name and password are taken back; the login id in column 1 stays as it was.
    entry.m_strOperatorName = dialog.m_strOperatorName;
    // An empty password field means no change, so the stored one is kept.
    if (const std::string typed = dialog.TakePassword(); !typed.empty()) {
        entry.SetPassword(typed);
    }
    row->setText(0, ShownText(entry.m_strOperatorName));
}

void CAdvancedNetworkPage::OnDelete() {
    QTreeWidgetItem* row = SelectedRow();
    if (row == nullptr) {
        return;
    }
    if (CMessageBox::Show("Are you sure you want to delete the selectedopertor?", page_messages::kCaption,
                          MessageButtons::OkCancel, MessageIcon::Question) != IDOK) {
        return;
    }
    SetModified(true);
    m_bListChanged = true;
    // The entry goes together with its row. A leftover key could match a later row allocated at
    // the same address. Deleting the item also takes it out of the tree.
    m_rowEntries.erase(row);
    delete row;
}
