#include "model/sidefiles/COpPasswordList.h"

#include <exception>

#include "model/sidefiles/OwnedMapArchive.h"
#include "platform/CArchive.h"
#include "platform/CRootFolder.h"
#include "platform/FileSystem.h"
#include "platform/PasswordHash.h"

namespace {
constexpr const char* kPasswordFile = "c:\\vexl\\groups\\OpPWords.dat";
constexpr uint32_t kFileVersion = 1;
}  // namespace

IMPLEMENT_SERIAL_CLASS(COpPasswordEntry, CObject, 0)

COpPasswordEntry::COpPasswordEntry(std::string operatorName, std::string_view plainPassword)
    : m_strOperatorName(std::move(operatorName)) {
    SetPassword(plainPassword);
}

void COpPasswordEntry::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        HashClearPassword();
        ar << kHashedVersion << m_strOperatorName << m_strPassword;
    } else {
        uint32_t version = 0;
        std::string name;
        std::string password;
        ar >> version >> name >> password;
        m_strOperatorName = std::move(name);
        m_strPassword = std::move(password);
    }
}

COpPasswordEntry& COpPasswordEntry::CopyFrom(const COpPasswordEntry& other) {
    m_strOperatorName = other.m_strOperatorName;
    m_strPassword = other.m_strPassword;
    return *this;
}

void COpPasswordEntry::SetPassword(std::string_view plainPassword) {
    m_strPassword = HashPassword(plainPassword);
}

bool COpPasswordEntry::CheckPassword(std::string_view typed) const {
    return ::CheckPassword(m_strPassword, typed);
}

bool COpPasswordEntry::IsHashed() const {
    return IsPasswordHash(m_strPassword);
}

void COpPasswordEntry::HashClearPassword() {
    if (!IsHashed()) {
        m_strPassword = HashPassword(m_strPassword);
    }
}

int COpPasswordList::Load() {
    const std::optional<std::filesystem::path> path = CRootFolder::Map(kPasswordFile);
    return path ? LoadFile(*path) : 0;
}

int COpPasswordList::LoadFile(const std::filesystem::path& path) {
    const bool loaded = LoadArchiveFile(path, [this](CArchive& ar) {
        uint32_t version = 0;
        ar >> version;  // skipped without looking at it
        LoadOwnedMap(ar, m_map);
    });
    return loaded ? 1 : 0;
}

int COpPasswordList::Save() {
    const std::optional<std::filesystem::path> path = CRootFolder::Map(kPasswordFile);
    return path ? SaveFile(*path) : 0;
}

int COpPasswordList::SaveFile(const std::filesystem::path& path) {
    try {
        // Hash every legacy clear password before anything is written, so a
        // failure to hash leaves the old file untouched.
        for (auto& [loginId, entry] : m_map) {
            if (entry != nullptr) {
                entry->HashClearPassword();
            }
        }
    } catch (const std::exception&) {
        return 0;
    }
    const bool saved = StoreArchiveFile(
        path,
        [this](CArchive& ar) {
            ar << kFileVersion;
            StoreOwnedMap(ar, m_map);
        },
        /*ownerOnly=*/true);
    return saved ? 1 : 0;
}

COpPasswordEntry* COpPasswordList::Lookup(std::string_view loginId) const {
    const auto it = m_map.find(loginId);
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
    return entry != nullptr && entry->CheckPassword(typed);
}
