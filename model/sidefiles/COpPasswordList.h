#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/CObject.h"

// One operator who may log on: the operator's name and password.
//
// Block: DWORD version, operator name, password. Version 1 holds the
// password in clear text, as older editors wrote it; version 2 holds a salted
// PBKDF2-HMAC-SHA256 hash in the same string field (platform/PasswordHash.h).
// Any version is read the same way: the stored text tells which form it is.
// A store always writes version 2, hashing a clear password first, so a file
// once saved holds no clear password. The stored form is never shown or
// logged; callers check a typed password with CheckPassword.
class COpPasswordEntry : public CObject {
    DECLARE_SERIAL_CLASS(COpPasswordEntry)
public:
    static constexpr uint32_t kClearVersion = 1;
    static constexpr uint32_t kHashedVersion = 2;

    COpPasswordEntry() = default;
    COpPasswordEntry(std::string operatorName, std::string_view plainPassword);

    void Serialize(CArchive& ar) override;

    // Copies the name and the stored password (clear or hashed) as they are.
    COpPasswordEntry& CopyFrom(const COpPasswordEntry& other);

    // Replaces the password by the hash of a new one.
    void SetPassword(std::string_view plainPassword);
    // True when the typed text is the operator's password.
    bool CheckPassword(std::string_view typed) const;
    // True when the password is held as a hash (not as legacy clear text).
    bool IsHashed() const;
    // Turns a legacy clear password into its hash; nothing when hashed.
    void HashClearPassword();

    std::string m_strOperatorName;

private:
    // The stored form: a hash, or a legacy clear text read from an old file.
    std::string m_strPassword;
};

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
