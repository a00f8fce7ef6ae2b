#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "model/sidefiles/CEFJEntries.h"
#include "platform/CObject.h"

// The names of the EFJ trunking system's units, talk groups, sites and
// status messages: "c:\vexl\groups\efj.dat".
//
// File (the database's whole block): DWORD 1 (read and ignored), DWORD
// database word, then four word map blocks - units by unit id, groups by
// group id, sites by site number, status messages by status code - each the
// count, then per entry the WORD key and the entry as an object record.
class CEFJDatabase {
public:
    template <class T>
    using Map = std::map<uint16_t, std::unique_ptr<T>, std::less<>>;

    CEFJDatabase() = default;
    CEFJDatabase(const CEFJDatabase&) = delete;
    CEFJDatabase& operator=(const CEFJDatabase&) = delete;

    // Writes the database, or reads it in place of what it holds.
    void Serialize(CArchive& ar);

    // Reads "c:\vexl\groups\efj.dat" (or a given file). 1 on success. 0 when
    // the file cannot be opened or is damaged; the database then keeps what
    // it held before (empty at start-up), so every id shows as its number.
    int Load();
    int LoadFile(const std::filesystem::path& path);
    // Writes the database atomically; 1 on success, 0 leaves the old file.
    int Save();
    int SaveFile(const std::filesystem::path& path);

    void DeleteAll();

    // The unit's name, or its id as a decimal number when it is not known.
    std::string GetUnitName(uint16_t unitId) const;
    // The group's name, or its id as a decimal number when it is not known.
    std::string GetGroupName(uint16_t groupId) const;
    // The site's name, or its number as four digits ("0012") when it is
    // not known.
    std::string GetSiteName(uint16_t siteNumber) const;
    CEFJ_UIDEntry* FindUnit(uint16_t unitId) const;
    CEFJ_GIDEntry* FindGroup(uint16_t groupId) const;

    // The database word: the editor's setup keeps the number of assignable
    // talk groups in it; stored and read back unchanged.
    uint32_t m_dwDatabaseWord = 0;
    Map<CEFJ_UIDEntry> m_units;
    Map<CEFJ_GIDEntry> m_groups;
    Map<CEFJ_SiteEntry> m_sites;
    Map<CEFJ_StatusEntry> m_statuses;
};

// The key under which a map holds an entry object; none when it holds it
// nowhere (a status code may be 0).
template <class T>
std::optional<uint16_t> FindMapKey(const CEFJDatabase::Map<T>& map, const CObject* entry) {
    for (const auto& [key, held] : map) {
        if (held.get() == entry) {
            return key;
        }
    }
    return std::nullopt;
}

// The position program's and the editor's EFJ database.
extern CEFJDatabase theEfjDatabase;
