/*
 * Holds the names of units, groups, sites and statuses in four maps that own their entries, and
 * turns ids into text to show. Serialize carries the whole database both ways. A load goes through
 * a temporary database whose maps are then moved into this one, while a save writes this one
 * directly. The name lookups fall back to the number, so they give text for unknown ids too.
 */
#include "model/sidefiles/CEFJDatabase.h"

#include <cstdio>

#include "model/sidefiles/OwnedMapArchive.h"
#include "platform/CArchive.h"
#include "platform/CRootFolder.h"
#include "platform/FileSystem.h"

namespace {

constexpr const char* kEfjFile = "c:\\vexl\\groups\\efj.dat";
constexpr uint32_t kEfjDatabaseVersion = 1;

// Gives a pointer the map still owns, or null for an unknown key; it is invalid once the entry is
// replaced or deleted.
template <class T>
T* FindEntry(const CEFJDatabase::Map<T>& map, uint16_t key) {
    const auto it = map.find(key);
    return it != map.end() ? it->second.get() : nullptr;
}

}  // namespace

CEFJDatabase theEfjDatabase;

void CEFJDatabase::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << kEfjDatabaseVersion << m_dwDatabaseWord;
    } else {
        // Reading a map only adds entries, so the old ones must go first or they would mix with
        // those of the file.
        DeleteAll();
        uint32_t version = 0;
        ar >> version >> m_dwDatabaseWord;
    }
    // The blocks carry no label that tells the maps apart, so this order is the file format and
    // holds for both directions.
    SerializeOwnedMap(ar, m_units);
    SerializeOwnedMap(ar, m_groups);
    SerializeOwnedMap(ar, m_sites);
    SerializeOwnedMap(ar, m_statuses);
}

int CEFJDatabase::Load() {
    const std::optional<std::filesystem::path> path = CRootFolder::Map(kEfjFile);
    return path ? LoadFile(*path) : 0;
}

int CEFJDatabase::LoadFile(const std::filesystem::path& path) {
    // Read into a fresh database and take it over only when it was read
    // whole, so a damaged file never leaves a half-read database.
    CEFJDatabase loaded;
    // The lambda fills the temporary object, not this one; returning here discards what was read.
    if (!LoadArchiveFile(path, [&loaded](CArchive& ar) { loaded.Serialize(ar); })) {
        return 0;
    }
    // Each map is replaced whole, so pointers from FindUnit or FindGroup before a load must not be
    // used after it.
    m_dwDatabaseWord = loaded.m_dwDatabaseWord;
    m_units = std::move(loaded.m_units);
    m_groups = std::move(loaded.m_groups);
    m_sites = std::move(loaded.m_sites);
    m_statuses = std::move(loaded.m_statuses);
    return 1;
}

int CEFJDatabase::Save() {
    const std::optional<std::filesystem::path> path = CRootFolder::Map(kEfjFile);
    return path ? SaveFile(*path) : 0;
}

int CEFJDatabase::SaveFile(const std::filesystem::path& path) {
    return StoreArchiveFile(path, [this](CArchive& ar) { Serialize(ar); }) ? 1 : 0;
}

void CEFJDatabase::DeleteAll() {
    m_dwDatabaseWord = 0;
    m_units.clear();
    m_groups.clear();
    m_sites.clear();
    m_statuses.clear();
}

std::string CEFJDatabase::GetUnitName(uint16_t unitId) const {
    const CEFJ_UIDEntry* unit = FindUnit(unitId);
    return unit != nullptr ? unit->m_strName : std::to_string(unitId);
}

std::string CEFJDatabase::GetGroupName(uint16_t groupId) const {
    const CEFJ_GIDEntry* group = FindGroup(groupId);
    return group != nullptr ? group->m_strName : std::to_string(groupId);
}

std::string CEFJDatabase::GetSiteName(uint16_t siteNumber) const {
    const auto it = m_sites.find(siteNumber);
    if (it != m_sites.end() && it->second != nullptr) {
        return it->second->m_strName;
    }
    // The width of four is a minimum: 12 gives "0012" and 65535 keeps its five digits, which fit
    // with the closing null.
    char text[8];
    std::snprintf(text, sizeof text, "%04d", siteNumber);
    return text;
}

CEFJ_UIDEntry* CEFJDatabase::FindUnit(uint16_t unitId) const {
    return FindEntry(m_units, unitId);
}

CEFJ_GIDEntry* CEFJDatabase::FindGroup(uint16_t groupId) const {
    return FindEntry(m_groups, groupId);
}
