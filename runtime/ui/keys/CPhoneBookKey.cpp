/*
 * Shows one phone book as a sorted list and changes it through dialogs. Setup loads the book and
 * fills the list; from then on rows and book entries stand in separate orders, tied together by
 * comparing all four texts. A change first takes the operator's answer, then has ReloadBook read
 * the file again, then finds its entry anew by its texts and alters book and list alike. Editing
 * saves by itself, while adding and deleting leave the write to a later SaveBook call.
 */
#include "runtime/ui/keys/CPhoneBookKey.h"

#include <algorithm>
#include <utility>
#include <vector>

#include <QTreeWidget>
#include "drawing/KeyFont.h"

#include "model/functions/CPhoneBook.h"
#include "model/functions/PhoneBookKeyFunctions.h"
#include "platform/CMessageBox.h"
#include "runtime/ui/dialogs/CPhoneBookEntryDlg.h"

namespace {

constexpr const char* kProgramTitle = "KelvoNT";
// The length of Entry and the number of columns Setup makes; the loops over cells index both with
// it.
constexpr int kColumns = 4;

CPhoneBookKey::Entry BookEntry(const CPhoneBook& book, int i) {
    CPhoneBookKey::Entry entry;
    book.GetEntry(i, entry[0], entry[1], entry[2], entry[3]);
    return entry;
}

// The first entry of the book equal to these texts, byte for byte.
std::optional<int> FindEntry(const CPhoneBook& book, const CPhoneBookKey::Entry& entry) {
    for (int i = 0; i < book.GetCount(); ++i) {
        if (BookEntry(book, i) == entry) {
            return i;
        }
    }
    return std::nullopt;
}

}  // namespace

CPhoneBookKey::CPhoneBookKey(CKelvoKey& key, CKeyDocument* document) : CReportListKey(key, document) {}

CPhoneBookKey::~CPhoneBookKey() = default;

int CPhoneBookKey::Setup(int initialValue, QWidget* parentView) {
    CScreenKey::Setup(initialValue, parentView);
    // The base set-up decides m_nReady and computes the up face that PlaceOnFace needs, so it runs
    // first; without a view there is no parent for the list.
    if (m_nReady == 0 || parentView == nullptr) {
        return 0;
    }
    MakeList(parentView, true);
    // The columns are measured in letters of this font, so the font comes before them: with a
    // letter 12 wide the name column gets 24 * 12 = 288 pixels.
    const int cx = SetListFont(MakeQFont(OemFixedFont()));
    SetColumns({{QStringLiteral("Name"), 24 * cx},
                {QStringLiteral("Number"), 18 * cx},
                {QStringLiteral("FAX Number"), 18 * cx},
                {QStringLiteral("Comments"), 64 * cx}});
    // A key with any other function keeps m_nBook at -1 and has no book: its list stays empty, and
    // ReloadBook and SaveBook return at once.
    if (const auto* display = dynamic_cast<const CPhoneBookDisplay*>(Function())) {
        m_nBook = display->m_nPhoneBook;
        m_pBook = std::make_unique<CPhoneBook>(m_nBook);
        // The constructor read the file; read again to learn whether it read.
        m_bUnreadable = !m_pBook->Load();
        FillList();
    }
    PlaceOnFace();
    SetGreyBack();
    return 1;
}

void CPhoneBookKey::FillList() {
    if (m_pList == nullptr) {
        return;
    }
    m_pList->clear();
    if (m_pBook == nullptr) {
        return;
    }
    std::vector<Entry> entries;
    entries.reserve(static_cast<size_t>(m_pBook->GetCount()));
    for (int i = 0; i < m_pBook->GetCount(); ++i) {
        entries.push_back(BookEntry(*m_pBook, i));
    }
    QList<QTreeWidgetItem*> items;
    for (const Entry& entry : entries) {
        auto* item = new QTreeWidgetItem();
        for (int column = 0; column < kColumns; ++column) {
            SetCell(*item, column, ToQt(entry[static_cast<size_t>(column)]));
        }
        items.push_back(item);
    }
    // The sort is stable, so entries of one name keep their order in the book. "adams" and "Adams"
    // count as equal here, as they do in SortedRow, which places rows added later.
    std::stable_sort(items.begin(), items.end(), [](const QTreeWidgetItem* a, const QTreeWidgetItem* b) {
        return a->text(0).compare(b->text(0), Qt::CaseInsensitive) < 0;
    });
    m_pList->addTopLevelItems(items);
}

// Reads the cells back in the book's own code page, so that the result can be compared with
// BookEntry.
CPhoneBookKey::Entry CPhoneBookKey::RowEntry(int row) const {
    Entry entry;
    for (int column = 0; column < kColumns; ++column) {
        entry[static_cast<size_t>(column)] = CellText(row, column);
    }
    return entry;
}

void CPhoneBookKey::SelectRow(int row) {
    if (QTreeWidgetItem* item = Row(row)) {
        m_pList->clearSelection();
        m_pList->setCurrentItem(item);
        item->setSelected(true);
        m_pList->scrollToItem(item);
    }
}

void CPhoneBookKey::ReloadBook() {
    if (m_nBook < 0 || m_pList == nullptr) {
        return;
    }
    // Loaded into a separate object, so that a failed read leaves m_pBook untouched.
    auto fresh = std::make_unique<CPhoneBook>(m_nBook);
    if (!fresh->Load()) {
        // Nothing better to show than the copy held: it is saved over the
        // file (whose bytes are kept aside) at the next change.
        m_bUnreadable = true;
        return;
    }
    // The selection is remembered by its texts, because refilling the list deletes its items and a
    // changed file can shift the rows. An entry no longer in the file loses its selection.
    std::optional<Entry> selected;
    const QList<QTreeWidgetItem*> items = m_pList->selectedItems();
    if (items.size() == 1) {
        selected = RowEntry(m_pList->indexOfTopLevelItem(items.front()));
    }
    m_pBook = std::move(fresh);
    m_bUnreadable = false;
    FillList();
    for (int row = 0; selected && row < RowCount(); ++row) {
        if (RowEntry(row) == *selected) {
            SelectRow(row);
            break;
        }
    }
}

bool CPhoneBookKey::AddEntry() {
    if (m_pList == nullptr || m_pBook == nullptr) {
        return false;
    }
    CPhoneBookEntryDlg dialog(m_pList->window());
    dialog.m_strCount = std::to_string(RowCount());
    if (dialog.Run() != IDOK) {
        return false;
    }
    // The file may have changed while the dialog was open, so the limit is checked against the
    // fresh copy.
    ReloadBook();
    if (m_pBook->GetCount() >= static_cast<int>(CPhoneBook::kMaxEntries)) {
        CMessageBox::Show("The phone book is full", kProgramTitle);
        return false;
    }
    AddEntry({dialog.m_strName, dialog.m_strNumber, dialog.m_strFax, dialog.m_strComments}, true);
    return true;
}

void CPhoneBookKey::AddEntry(const Entry& entry, bool addToBook) {
    if (m_pList == nullptr) {
        return;
    }
    // The book comes first: an entry it refuses, shown by a negative result, gets no row.
    if (addToBook) {
        if (m_pBook == nullptr || m_pBook->AddEntry(entry[0], entry[1], entry[2], entry[3]) < 0) {
            return;
        }
    }
    auto* item = new QTreeWidgetItem();
    for (int column = 0; column < kColumns; ++column) {
        SetCell(*item, column, ToQt(entry[static_cast<size_t>(column)]));
    }
    m_pList->insertTopLevelItem(SortedRow(item->text(0)), item);
    m_pList->scrollToItem(item);
}

std::optional<std::pair<int, int>> CPhoneBookKey::FindSelectedEntry() {
    if (m_pList == nullptr || m_pBook == nullptr) {
        return std::nullopt;
    }
    const QList<QTreeWidgetItem*> selected = m_pList->selectedItems();
    if (selected.size() != 1) {
        CMessageBox::Show("Please select an item in the phone book list first", kProgramTitle);
        return std::nullopt;
    }
    if (RowCount() == 0 || m_pBook->GetCount() == 0) {
        CMessageBox::Show("No items in the phone book", kProgramTitle);
        return std::nullopt;
    }
    // A row number is not a book index, as only the rows are sorted: a book of "Young", "Adams"
    // shows "Adams" in row 0 but holds it at index 1.
    const int row = m_pList->indexOfTopLevelItem(selected.front());
    const std::optional<int> entry = FindEntry(*m_pBook, RowEntry(row));
    if (!entry) {
        return std::nullopt;
    }
    return std::make_pair(row, *entry);
}

bool CPhoneBookKey::DeleteSelected() {
    const auto found = FindSelectedEntry();
    if (!found) {
        return false;
    }
    // Kept by value, since ReloadBook below replaces both the items and the book that the found
    // numbers refer to.
    const Entry entry = RowEntry(found->first);
    if (CMessageBox::Show("Are you sure you want to delete an item from the phone book?", kProgramTitle,
                          MessageButtons::YesNo, MessageIcon::Question) != IDYES) {
        return false;
    }
    ReloadBook();
    const std::optional<int> index = FindEntry(*m_pBook, entry);
    if (!index) {
        // Already gone from the file: the list read again shows that.
        return false;
    }
    m_pBook->DeleteEntry(*index);
    // Only the first equal row goes, matching the one book entry deleted, so a duplicate stays in
    // both. takeTopLevelItem hands the item over, hence the delete.
    for (int row = 0; row < RowCount(); ++row) {
        if (RowEntry(row) == entry) {
            delete m_pList->takeTopLevelItem(row);
            break;
        }
    }
    return true;
}

void CPhoneBookKey::EditSelected() {
    const auto found = FindSelectedEntry();
    if (!found) {
        return;
    }
    const Entry old = RowEntry(found->first);
    CPhoneBookEntryDlg dialog(m_pList->window());
    dialog.m_strName = old[0];
    dialog.m_strNumber = old[1];
    dialog.m_strFax = old[2];
    dialog.m_strComments = old[3];
    dialog.m_strCount = std::to_string(m_pBook->GetCount());
    if (dialog.Run() != IDOK) {
        return;
    }
    const Entry edited{dialog.m_strName, dialog.m_strNumber, dialog.m_strFax, dialog.m_strComments};
    ReloadBook();
    if (const std::optional<int> index = FindEntry(*m_pBook, old)) {
        // The entry keeps its index in the book; only its row is taken out and put back, because a
        // new name may sort elsewhere. AddEntry gets false since the book already holds the
        // change.
        m_pBook->SetEntry(*index, edited[0], edited[1], edited[2], edited[3]);
        for (int row = 0; row < RowCount(); ++row) {
            if (RowEntry(row) == old) {
                delete m_pList->takeTopLevelItem(row);
                break;
            }
        }
        AddEntry(edited, false);
    } else {
        // Deleted elsewhere meanwhile: the edited entry is kept as a new one.
        AddEntry(edited, true);
    }
    for (int row = 0; row < RowCount(); ++row) {
        if (RowEntry(row) == edited) {
            SelectRow(row);
            break;
        }
    }
    SaveBook();
}

void CPhoneBookKey::SearchByName() {
    if (m_pList == nullptr) {
        return;
    }
    CPhoneBookSearchDlg dialog(m_pList->window());
    if (dialog.Run() != IDOK || dialog.m_strName.empty()) {
        return;
    }
    const QString name = ToQt(dialog.m_strName);
    // The rows are in name order, so the first hit is the first name in that order beginning with
    // the text: "sm" finds "Smart" before "Smith".
    for (int row = 0; row < RowCount(); ++row) {
        if (Row(row)->text(0).startsWith(name, Qt::CaseInsensitive)) {
            SelectRow(row);
            return;
        }
    }
    CMessageBox::Show("Name not found in phone book", kProgramTitle);
}

void CPhoneBookKey::SaveBook() {
    if (m_pBook == nullptr || m_nBook < 0) {
        return;
    }
    if (!m_pBook->SaveKeepingUnreadable(m_bUnreadable)) {
        CMessageBox::Show("Cannot save phone book " + m_pBook->GetFileName(), kProgramTitle);
        ReloadBook();
    }
}

std::optional<std::string> CPhoneBookKey::GetSelectedNumber() {
    const auto found = FindSelectedEntry();
    if (!found) {
        return std::nullopt;
    }
    // Index 1 of an entry is its number, taken from the copy of the book held; the file is not
    // read again.
    return BookEntry(*m_pBook, found->second)[1];
}
