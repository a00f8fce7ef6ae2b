#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>

#include "runtime/keys/phone/CPhoneBookView.h"
#include "runtime/ui/keys/CReportListKey.h"

class CPhoneBook;

// The phone book display: the entries of its phone book ("phnbk<n>.dat" in
// the groups folder, as the editor writes it) as rows of "Name", "Number",
// "FAX Number" and "Comments", sorted by name, one selectable at a time.
// The Add, Delete, Edit and Search keys of the same book act on it through
// its handler; each change is saved to the book's file at once.
//
// Other holders of the book (the editor, a display key of the same book on
// another screen) may have written the file meanwhile: a change first reads
// the file again, so that it never writes back an older copy over theirs.
class CPhoneBookKey : public CReportListKey, public CPhoneBookView {
public:
    // The four texts of an entry: name, number, FAX number, comments.
    using Entry = std::array<std::string, 4>;

    CPhoneBookKey(CKelvoKey& key, CKeyDocument* document);
    ~CPhoneBookKey() override;

    // The base set-up; a ready key then makes its list and fills it from
    // its book's file. 1 when the list was made.
    int Setup(int initialValue, QWidget* parentView) override;

    // The entry dialog (count field: the rows there are); on OK the entry
    // is added as a row and to the book.
    bool AddEntry() override;
    // Adds a row (by the name sort), scrolled into view; with addToBook also
    // appended to the book (not saved).
    void AddEntry(const Entry& entry, bool addToBook);
    bool DeleteSelected() override;
    void EditSelected() override;
    void SearchByName() override;
    // Writes the book to its file; a failure is shown to the operator and
    // the list then shows what the file holds.
    void SaveBook() override;
    std::optional<std::string> GetSelectedNumber() override;

    // The selected row and the index of the first book entry equal to it in
    // all four texts; none (after telling the operator when nothing or too
    // much is selected, or the list or book is empty) otherwise.
    std::optional<std::pair<int, int>> FindSelectedEntry();

    // The book number; -1 before Setup.
    int GetBookNumber() const { return m_nBook; }
    const CPhoneBook* GetBook() const { return m_pBook.get(); }

private:
    Entry RowEntry(int row) const;
    // Reads the book's file again and lists it, keeping the selected entry
    // selected; an unreadable file leaves the book and the list as they are.
    void ReloadBook();
    void FillList();
    void SelectRow(int row);

    int m_nBook = -1;
    std::unique_ptr<CPhoneBook> m_pBook;
    // The file could not be read when last loaded: its bytes are kept aside
    // before the first write.
    bool m_bUnreadable = false;
};
