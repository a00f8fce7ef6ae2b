/*
 * Shows the entries of one phone book in a sorted list and writes an addition or deletion to the
 * book's file straight away. Choosing a book runs LoadBook, which replaces m_pBook, notes whether
 * its file could be read and refills the list. Adding and deleting change m_pBook first and then
 * go through SaveBook, which refills the list on success and reloads the book on failure. Rows are
 * tied to entries by an index kept as item data, because sorting separates the row order from the
 * book's order.
 */
#include "editor/pages/function/CPhoneBookDisplayPage.h"

#include <QComboBox>
#include <QHeaderView>
#include <QTreeWidget>

#include "editor/pages/engine/ComboList.h"
#include "editor/pages/engine/PageMessages.h"
#include "editor/pages/engine/PageText.h"
#include "editor/pages/function/CPhoneBookEntryAddDlg.h"
#include "editor/pages/function/FunctionControlIds.h"
#include "model/CData.h"
#include "model/functions/CPhoneBook.h"
#include "platform/CMessageBox.h"

namespace {

using function_controls::kAddId;
using function_controls::kDeleteId;
// The width of each of the phone book list's columns.
constexpr int kBookColumnWidth = 120;

}  // namespace

CPhoneBookDisplayPage::CPhoneBookDisplayPage(const CPageTable& pageTable, uint16_t functionType,
                                             CKelvoKey* key, const CPageServices& services)
    : CPhoneBookNumberPage(pageTable, functionType, key, services) {}

// Defined here, where CPhoneBook is a complete type: the header only declares it, and unique_ptr
// needs the full type to delete it.
CPhoneBookDisplayPage::~CPhoneBookDisplayPage() = default;

QTreeWidget* CPhoneBookDisplayPage::List() const {
    return ControlAs<QTreeWidget>(kListId);
}

void CPhoneBookDisplayPage::OnControlsMade() {
    CPhoneBookNumberPage::OnControlsMade();
    QTreeWidget* list = List();
    if (list == nullptr) {
        return;
    }
    SetFixedFont(kListId);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setHeaderLabels({QStringLiteral("Name"), QStringLiteral("Number"), QStringLiteral("Fax"),
                           QStringLiteral("Comments")});
    for (int column = 0; column < 4; ++column) {
        list->setColumnWidth(column, kBookColumnWidth);
    }
    list->setSortingEnabled(true);
    list->sortByColumn(0, Qt::AscendingOrder);
}

void CPhoneBookDisplayPage::OnLoaded() {
    CPhoneBookNumberPage::OnLoaded();
    // The base class has by now replaced an empty selection with the first book, so the entries
    // loaded belong to the book the list shows.
    if (auto* books = ControlAs<QComboBox>(kBookId); books != nullptr && Function() != nullptr) {
        LoadBook(combo_list::GetCurSel(books));
    }
}

void CPhoneBookDisplayPage::LoadBook(int book) {
    m_pBook = std::make_unique<CPhoneBook>(book);
    // The constructor read the file; read again to learn whether it read.
    m_bUnreadable = !m_pBook->Load();
    FillList();
}

void CPhoneBookDisplayPage::FillList() {
    QTreeWidget* list = List();
    list->clear();
    for (int i = 0; i < m_pBook->GetCount(); ++i) {
        std::string name;
        std::string number;
        std::string fax;
        std::string comments;
        m_pBook->GetEntry(i, name, number, fax, comments);
        auto* item =
            new QTreeWidgetItem({ShownText(name), ShownText(number), ShownText(fax), ShownText(comments)});
        // The entry's index in m_pBook, which OnDelete reads back. It holds only until the book
        // changes, so the whole list is filled anew after a change.
        item->setData(0, Qt::UserRole, i);
        list->addTopLevelItem(item);
    }
}

void CPhoneBookDisplayPage::OnControlEvent(int id) {
    if (Function() == nullptr) {
        return;
    }
    if (id == kBookId) {
        const int book = combo_list::GetCurSel(ControlAs<QComboBox>(kBookId));
        if (const CPageRow* row = PageTable().Row(kBookId)) {
            row->field.SetInteger(Function(), book);
        }
        if (book >= 0) {
            LoadBook(book);
        }
    } else if (id == kAddId && m_pBook != nullptr) {
        OnAdd();
    } else if (id == kDeleteId && m_pBook != nullptr) {
        OnDelete();
    }
}

void CPhoneBookDisplayPage::OnAdd() {
    CPhoneBookEntryAddDlg dialog(m_pBook->GetCount(), this);
    if (dialog.exec() != QDialog::Accepted) {
        return;
    }
    m_pBook->AddEntry(dialog.m_strName, dialog.m_strNumber, dialog.m_strFax, dialog.m_strComments);
    SaveBook();
}

void CPhoneBookDisplayPage::OnDelete() {
    const auto selected = List()->selectedItems();
    if (selected.size() != 1) {
        page_messages::Show("Please select an entry to delete");
        return;
    }
    if (CMessageBox::Show("Are you sure you wish to delete the selected item", page_messages::kCaption,
                          MessageButtons::YesNo, MessageIcon::Question) != IDYES) {
        return;
    }
    m_pBook->DeleteEntry(selected.front()->data(0, Qt::UserRole).toInt());
    SaveBook();
}

void CPhoneBookDisplayPage::SaveBook() {
    if (!m_pBook->SaveKeepingUnreadable(m_bUnreadable)) {
        page_messages::Show("Cannot save phone book " + m_pBook->GetFileName());
        // Show what the file holds, not the change that did not reach it.
        const int book = m_pBook->GetBookNumber();
        // LoadBook overwrites the flag with the result of its own read. The earlier value is held
        // and merged back, so a file found unreadable before the failed save still counts as
        // unreadable at the next one.
        const bool unreadable = m_bUnreadable;
        LoadBook(book);
        m_bUnreadable = m_bUnreadable || unreadable;
        return;
    }
    FillList();
}
