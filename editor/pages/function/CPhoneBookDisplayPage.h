#pragma once

#include <memory>

#include "editor/pages/function/CPhoneBookNumberPage.h"

class CPhoneBook;
class QTreeWidget;

// "Phone Book Entries": the key's phone book and, in list 1159, the
// entries of that book's file. Entries added or deleted here are written to
// the book's file at once, whatever becomes of the sheet.
class CPhoneBookDisplayPage : public CPhoneBookNumberPage {
public:
    static constexpr int kListId = 1159;

    CPhoneBookDisplayPage(const CPageTable& pageTable, uint16_t functionType, CKelvoKey* key,
                          const CPageServices& services);
    ~CPhoneBookDisplayPage() override;

    const CPhoneBook* Book() const { return m_pBook.get(); }

protected:
    void OnControlsMade() override;
    void OnLoaded() override;
    void OnControlEvent(int id) override;

private:
    QTreeWidget* List() const;
    // Reads book n and shows its entries.
    void LoadBook(int book);
    void FillList();
    void OnAdd();
    void OnDelete();
    // Writes the book to its file. A file that would not read is first
    // kept aside; a failed write is told, and the list then shows what the
    // file holds.
    void SaveBook();

    std::unique_ptr<CPhoneBook> m_pBook;
    // The book's file was there but did not read.
    bool m_bUnreadable = false;
};
