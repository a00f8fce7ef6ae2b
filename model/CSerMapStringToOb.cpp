/*
 * Stores owned objects by text key and archives them as a counted run of key and object pairs.
 * LoadFile and SaveFile wrap the same Serialize, which picks its direction from the archive.
 */
#include "model/CSerMapStringToOb.h"

#include "platform/CArchive.h"
#include "platform/FileSystem.h"

IMPLEMENT_SERIAL_CLASS(CSerMapStringToOb, CObject, 0)

void CSerMapStringToOb::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << static_cast<uint32_t>(1);
        ar.WriteCount(m_map.size());
        for (const auto& [key, value] : m_map) {
            ar << key;
            ar.WriteObject(value.get());
        }
        return;
    }
    uint32_t version = 0;
    // The value is not used, but reading it moves the archive on to the count.
    ar >> version;
    m_map.clear();
    // Each entry takes at least a one-byte key length and a two-byte tag.
    const size_t count = ar.ReadCount(3);
    for (size_t i = 0; i < count; ++i) {
        std::string key = ar.ReadString();
        // ValueClass is virtual, so a derived map can narrow which class is accepted from the
        // archive.
        std::unique_ptr<CObject> value = ar.ReadObject(ValueClass());
        // If a key occurs twice in the block, the later value replaces the earlier one.
        m_map.insert_or_assign(std::move(key), std::move(value));
    }
}

int CSerMapStringToOb::LoadFile(const std::string& path) {
    // A missing file never reaches Serialize, so the map stays as it was.
    return LoadArchiveFile(path, [this](CArchive& ar) { Serialize(ar); }) ? 1 : 0;
}

int CSerMapStringToOb::SaveFile(const std::string& path) {
    return StoreArchiveFile(path, [this](CArchive& ar) { Serialize(ar); }) ? 1 : 0;
}

CObject* CSerMapStringToOb::Lookup(std::string_view key) const {
    // The map's transparent comparison lets a string_view be searched without building a
    // std::string.
    auto it = m_map.find(key);
    return it == m_map.end() ? nullptr : it->second.get();
}

void CSerMapStringToOb::SetAt(std::string_view key, std::unique_ptr<CObject> value) {
    m_map.insert_or_assign(std::string(key), std::move(value));
}

bool CSerMapStringToOb::RemoveKey(std::string_view key) {
    auto it = m_map.find(key);
    if (it == m_map.end()) {
        return false;
    }
    // Erasing deletes the object, so pointers obtained earlier from Lookup for this key become
    // invalid.
    m_map.erase(it);
    return true;
}
