#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "platform/CObject.h"

// A phone book: entries of name, number, fax number and comments, in the
// order they were added, kept in four parallel arrays of equal length. Book n
// lives in the file "c:\vexl\groups\phnbk%d.dat" (n formatted unchanged), an
// archive of DWORD 1 (ignored on load) and the four string arrays (count,
// then each string): names, numbers, fax numbers, comments.
//
// Each holder constructs its own book, which reads the file once, and saves
// its whole copy after every change it makes: the last save wins.
class CPhoneBook : public CObject {
    DECLARE_SERIAL_CLASS(CPhoneBook)
public:
    // An empty book without a file (as made by creation by name).
    CPhoneBook() = default;
    // Book n, loaded from its file.
    explicit CPhoneBook(int bookNumber);

    // The Windows file name of book n.
    static std::string FileNameFor(int bookNumber);

    // Reads the book's file. A missing file leaves the book as it is and is
    // not an error (true). A file that cannot be read leaves the book as it is
    // and gives false; a damaged file empties the book and gives false.
    bool Load();
    // Writes the whole book atomically (temporary file renamed over the old
    // one). False when the file cannot be written; the old file then stays.
    bool Save();
    // Save for a holder whose load of the file failed (`fileUnreadable`
    // set): the file's bytes are first kept aside (KeepCopyOfUnreadableFile),
    // and the flag is cleared once they are, so a save never destroys the
    // only copy of a book that did not read. False when nothing was written.
    bool SaveKeepingUnreadable(bool& fileUnreadable);

    // Store writes DWORD 1 and the four arrays. Load replaces the entries with
    // those read, or changes nothing when the archive is damaged; arrays of
    // different lengths are padded with empty texts to the longest, so every
    // entry has all four texts.
    void Serialize(CArchive& ar) override;

    int GetCount() const { return static_cast<int>(m_names.size()); }
    // The four texts of entry i; all four emptied when i is out of range.
    void GetEntry(int i, std::string& name, std::string& number, std::string& faxNumber,
                  std::string& comments) const;
    // Most entries a book holds: every count still fits the file's plain
    // 16-bit form. A file with more is treated as damaged.
    static constexpr size_t kMaxEntries = 0xFFFE;

    // Appends an entry; returns its index (the count before the call), or -1
    // when the book already holds kMaxEntries.
    int AddEntry(const std::string& name, const std::string& number, const std::string& faxNumber,
                 const std::string& comments);
    // Removes entry i; the later entries move down by one. Nothing when i is
    // out of range.
    void DeleteEntry(int i);
    // Replaces the texts of entry i. Nothing when i is out of range.
    void SetEntry(int i, const std::string& name, const std::string& number, const std::string& faxNumber,
                  const std::string& comments);

    int GetBookNumber() const { return m_nBook; }
    const std::string& GetFileName() const { return m_strFileName; }

private:
    bool IsValidIndex(int i) const { return i >= 0 && i < GetCount(); }
    void RemoveAll();

    int m_nBook = 0;
    std::string m_strFileName;
    std::vector<std::string> m_names;
    std::vector<std::string> m_numbers;
    std::vector<std::string> m_faxNumbers;
    std::vector<std::string> m_comments;
};
