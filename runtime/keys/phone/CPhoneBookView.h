#pragma once

#include <optional>
#include <string>

// What the Phone Book Display key does through its phone book list key
// view: the list shows the entries of its phone book and keeps the book's
// file. A key without such a view does nothing. Main thread only.
class CPhoneBookView {
public:
    virtual ~CPhoneBookView() = default;

    // Asks for a new entry (the entry dialog, its count field showing the
    // rows there are); true when one was added as a row and to the book.
    virtual bool AddEntry() = 0;
    // Asks the operator and deletes the selected entry; true when deleted.
    virtual bool DeleteSelected() = 0;
    virtual void EditSelected() = 0;
    virtual void SearchByName() = 0;
    // Writes the book to its file.
    virtual void SaveBook() = 0;
    // The selected entry's number; none (after telling the operator why)
    // when no entry is selected.
    virtual std::optional<std::string> GetSelectedNumber() = 0;
};
