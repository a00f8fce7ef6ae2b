#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "model/sidefiles/COpPasswordEntry.h"
#include "platform/CObject.h"

// The operators of "c:\vexl\groups\OpPWords.dat" by login id.
//
// File: DWORD 1 (skipped), then the string map block: count, then per entry
// the login id and the COpPasswordEntry as an object record.
class COpPasswordList {
public:
    using Map = std::map<std::string, std::unique_ptr<COpPasswordEntry>, std::less<>>;

    COpPasswordList() = default;
    COpPasswordList(const COpPasswordList&) = delete;
    COpPasswordList& operator=(const COpPasswordList&) = delete;

    // Reads "c:\vexl\groups\OpPWords.dat" into the list. Entries already held
    // stay unless the file holds the same login id. 1 on success; 0 when the
    // file cannot be opened or is damaged (the entries read before the
    // damage are then in the list).
    int Load();
    int LoadFile(const std::filesystem::path& path);
    // Writes the list to "c:\vexl\groups\OpPWords.dat" atomically, readable
    // by its owner only, every password hashed. 1 on success; 0 leaves the
    // old file as it was.
    int Save();
    // Where Load reads and Save writes; none without a root.
    static std::optional<std::filesystem::path> FilePath();
    int SaveFile(const std::filesystem::path& path);

    void DeleteAll() { m_map.clear(); }
    size_t GetCount() const { return m_map.size(); }
    COpPasswordEntry* Lookup(std::string_view loginId) const;
    // Stores an entry under a login id, replacing one held under it.
    void SetAt(std::string_view loginId, std::unique_ptr<COpPasswordEntry> entry);
    bool RemoveKey(std::string_view loginId);
    // True when the list holds an entry for the login id.
    bool HasLogin(std::string_view loginId) const { return Lookup(loginId) != nullptr; }
    // True when the login id is known and the typed password is its password.
    bool CheckLogin(std::string_view loginId, std::string_view typed) const;

    const Map& Entries() const { return m_map; }

private:
    Map m_map;
};
