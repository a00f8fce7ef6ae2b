/*
 * Keeps the operators' password entries by login id, reads and writes their file, and checks
 * logins. Saving first turns clear passwords into hashes in the entries held, then writes the
 * version and the map. A login check looks up the id and leaves the comparison to the entry.
 */
#include "model/sidefiles/COpPasswordList.h"

#include <exception>

#include "model/sidefiles/OwnedMapArchive.h"
#include "platform/CArchive.h"
#include "platform/CRootFolder.h"
#include "platform/FileSystem.h"

namespace {
constexpr const char* kPasswordFile = "c:\\vexl\\groups\\OpPWords.dat";
constexpr uint32_t kFileVersion = 1;
}  // namespace

int COpPasswordList::Load() {
    const std::optional<std::filesystem::path> path = CRootFolder::Map(kPasswordFile);
    return path ? LoadFile(*path) : 0;
}

int COpPasswordList::LoadFile(const std::filesystem::path& path) {
    // The entries go straight into the live map, so a reader that wants just the file's operators
    // must start with an empty list.
    const bool loaded = LoadArchiveFile(path, [this](CArchive& ar) {
        uint32_t version = 0;
        ar >> version;  // skipped without looking at it
        LoadOwnedMap(ar, m_map);
    });
    return loaded ? 1 : 0;
}

std::optional<std::filesystem::path> COpPasswordList::FilePath() {
    return CRootFolder::Map(kPasswordFile);
}

int COpPasswordList::Save() {
    const std::optional<std::filesystem::path> path = FilePath();
    return path ? SaveFile(*path) : 0;
}

int COpPasswordList::SaveFile(const std::filesystem::path& path) {
    try {
        // Hash every legacy clear password before anything is written, so a
        // failure to hash leaves the old file untouched.
        for (auto& [loginId, entry] : m_map) {
            // SetAt accepts a null pointer, so an id can be held without an entry.
            if (entry != nullptr) {
                entry->HashClearPassword();
            }
        }
    } catch (const std::exception&) {
        // Passwords hashed before the failure stay hashed in memory, and still check as before.
        return 0;
    }
    const bool saved = StoreArchiveFile(
        path,
        [this](CArchive& ar) {
            // Must match the order in LoadFile: the version, then the map.
            ar << kFileVersion;
            StoreOwnedMap(ar, m_map);
        },
        /*ownerOnly=*/true);
    return saved ? 1 : 0;
}

COpPasswordEntry* COpPasswordList::Lookup(std::string_view loginId) const {
    const auto it = m_map.find(loginId);
    // The list keeps ownership; the pointer ends with RemoveKey, DeleteAll or a replacement.
    return it != m_map.end() ? it->second.get() : nullptr;
}

void COpPasswordList::SetAt(std::string_view loginId, std::unique_ptr<COpPasswordEntry> entry) {
    m_map[std::string(loginId)] = std::move(entry);
}

bool COpPasswordList::RemoveKey(std::string_view loginId) {
    const auto it = m_map.find(loginId);
    if (it == m_map.end()) {
        return false;
    }
    m_map.erase(it);
    return true;
}

bool COpPasswordList::CheckLogin(std::string_view loginId, std::string_view typed) const {
    const COpPasswordEntry* entry = Lookup(loginId);
    // An unknown login id and a wrong password both give false, so the caller cannot tell them
    // apart.
    return entry != nullptr && entry->CheckPassword(typed);
}
