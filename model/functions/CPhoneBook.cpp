/*
 * Keeps a phone book in memory as four parallel string arrays and moves it whole between there and
 * its file. The constructor derives the file name from the book number and loads at once; Load and
 * Save both map that name to a real path and run the same Serialize. Entry i is spread over the
 * four arrays, so each method that adds or removes entries changes all four alike. Edits stay in
 * memory until Save or SaveKeepingUnreadable is called.
 */
#include "model/functions/CPhoneBook.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <utility>

#include "model/functions/StringListArchive.h"
#include "platform/CArchive.h"
#include "platform/CRootFolder.h"
#include "platform/Exceptions.h"
#include "platform/FileSystem.h"
#include "platform/Log.h"
#include "platform/UnreadableFileCopy.h"

IMPLEMENT_SERIAL_CLASS(CPhoneBook, CObject, 0)

CPhoneBook::CPhoneBook(int bookNumber) : m_nBook(bookNumber), m_strFileName(FileNameFor(bookNumber)) {
    Load();
}

std::string CPhoneBook::FileNameFor(int bookNumber) {
    return "c:\\vexl\\groups\\phnbk" + std::to_string(bookNumber) + ".dat";
}

bool CPhoneBook::Load() {
    // A default-constructed book has no file name, so it neither loads nor saves.
    if (m_strFileName.empty()) {
        return false;
    }
    const auto path = CRootFolder::Map(m_strFileName);
    if (!path) {
        return false;
    }
    std::vector<uint8_t> bytes;
    if (!ReadFileToLoad(*path, bytes)) {
        std::error_code ec;
        // True only when the file is known to be missing. If it exists, or the check itself fails
        // and sets ec, the result is false, so an unreadable book is not mistaken for a new one.
        return !std::filesystem::exists(*path, ec) && !ec;
    }
    try {
        CArchive ar(std::move(bytes));
        Serialize(ar);
        return true;
    } catch (const CException& e) {
        LogRefusedFile(*path, e.what());
    }
    // A damaged book is shown empty rather than partly filled.
    RemoveAll();
    return false;
}

bool CPhoneBook::Save() {
    if (m_strFileName.empty()) {
        return false;
    }
    const auto path = CRootFolder::Map(m_strFileName);
    if (!path) {
        return false;
    }
    return StoreArchiveFile(*path, [this](CArchive& ar) { Serialize(ar); });
}

bool CPhoneBook::SaveKeepingUnreadable(bool& fileUnreadable) {
    // Without a path the flag stays set, so the copy is still due on a later call.
    const auto path = m_strFileName.empty() ? std::nullopt : CRootFolder::Map(m_strFileName);
    if (!path) {
        return false;
    }
    if (fileUnreadable) {
        if (!KeepCopyOfUnreadableFile(*path, [](const std::filesystem::path&) { return false; })) {
            return false;
        }
        // Cleared before Save runs: if Save then fails, the next attempt does not copy the file
        // again.
        fileUnreadable = false;
    }
    return Save();
}

void CPhoneBook::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << static_cast<uint32_t>(1);
        // The order of the four lists is the file format; the loading half below must read them in
        // the same order.
        SerializeStringList(ar, m_names);
        SerializeStringList(ar, m_numbers);
        SerializeStringList(ar, m_faxNumbers);
        SerializeStringList(ar, m_comments);
        return;
    }
    uint32_t version = 0;
    ar >> version;
    std::vector<std::string> names;
    std::vector<std::string> numbers;
    std::vector<std::string> faxNumbers;
    std::vector<std::string> comments;
    SerializeStringList(ar, names, kMaxEntries);
    SerializeStringList(ar, numbers, kMaxEntries);
    SerializeStringList(ar, faxNumbers, kMaxEntries);
    SerializeStringList(ar, comments, kMaxEntries);
    // Entry i is read from every array, so none may end early. The padding
    // costs memory no file byte paid for, so each count was bounded by the
    // most entries a book holds.
    const size_t count = std::max({names.size(), numbers.size(), faxNumbers.size(), comments.size()});
    // Three names, two numbers and no fax numbers or comments give a count of 3: one number and
    // three texts in each of the other two lists are added empty. GetCount looks at the names
    // alone and relies on this.
    names.resize(count);
    numbers.resize(count);
    faxNumbers.resize(count);
    comments.resize(count);
    m_names = std::move(names);
    m_numbers = std::move(numbers);
    m_faxNumbers = std::move(faxNumbers);
    m_comments = std::move(comments);
}

void CPhoneBook::GetEntry(int i, std::string& name, std::string& number, std::string& faxNumber,
                          std::string& comments) const {
    if (!IsValidIndex(i)) {
        name.clear();
        number.clear();
        faxNumber.clear();
        comments.clear();
        return;
    }
    const auto index = static_cast<size_t>(i);
    name = m_names[index];
    number = m_numbers[index];
    faxNumber = m_faxNumbers[index];
    comments = m_comments[index];
}

int CPhoneBook::AddEntry(const std::string& name, const std::string& number, const std::string& faxNumber,
                         const std::string& comments) {
    const int index = GetCount();
    // With kMaxEntries at 65534 the last index given out is 65533. A longer book would be refused
    // when its file is loaded again.
    if (index >= static_cast<int>(kMaxEntries)) {
        return -1;
    }
    m_names.push_back(name);
    m_numbers.push_back(number);
    m_faxNumbers.push_back(faxNumber);
    m_comments.push_back(comments);
    return index;
}

void CPhoneBook::DeleteEntry(int i) {
    if (!IsValidIndex(i)) {
        return;
    }
    // Iterator arithmetic takes a signed offset; the same one is erased from all four arrays to
    // keep the entries aligned.
    const auto offset = static_cast<std::ptrdiff_t>(i);
    m_names.erase(m_names.begin() + offset);
    m_numbers.erase(m_numbers.begin() + offset);
    m_faxNumbers.erase(m_faxNumbers.begin() + offset);
    m_comments.erase(m_comments.begin() + offset);
}

void CPhoneBook::SetEntry(int i, const std::string& name, const std::string& number,
                          const std::string& faxNumber, const std::string& comments) {
    if (!IsValidIndex(i)) {
        return;
    }
    const auto index = static_cast<size_t>(i);
    m_names[index] = name;
    m_numbers[index] = number;
    m_faxNumbers[index] = faxNumber;
    m_comments[index] = comments;
}

// The book number and file name stay, so a later Save writes the emptied book over the same file.
void CPhoneBook::RemoveAll() {
    m_names.clear();
    m_numbers.clear();
    m_faxNumbers.clear();
    m_comments.clear();
}
