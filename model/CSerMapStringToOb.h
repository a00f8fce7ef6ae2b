#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/CObject.h"

// A map from a text key to an owned object that saves itself to and loads
// itself from a file. The entries are kept sorted by key bytes, so the order
// in which they are written is the same on every save.
//
// Block: DWORD 1 (ignored on load), the entry count, then for each entry the
// key string and the value as an object record.
class CSerMapStringToOb : public CObject {
    DECLARE_SERIAL_CLASS(CSerMapStringToOb)
public:
    using Map = std::map<std::string, std::unique_ptr<CObject>, std::less<>>;

    CSerMapStringToOb() = default;
    CSerMapStringToOb(const CSerMapStringToOb&) = delete;
    CSerMapStringToOb& operator=(const CSerMapStringToOb&) = delete;

    // Loading first deletes every object the map holds.
    void Serialize(CArchive& ar) override;

    // 1 when the file was read whole, 0 when it is missing or damaged; a
    // damaged file leaves the entries read before the damage.
    int LoadFile(const std::string& path);
    // 1 when saved; 0 leaves the old file as it was.
    int SaveFile(const std::string& path);

    CObject* Lookup(std::string_view key) const;
    // Stores an object under a key, deleting the object it replaces.
    void SetAt(std::string_view key, std::unique_ptr<CObject> value);
    // Removes and deletes the entry; false when there was none.
    bool RemoveKey(std::string_view key);
    void RemoveAll() { m_map.clear(); }
    size_t GetCount() const { return m_map.size(); }
    bool IsEmpty() const { return m_map.empty(); }

    const Map& Entries() const { return m_map; }

protected:
    // The class every value must be of when the map is loaded.
    virtual const CRuntimeClass* ValueClass() const { return RUNTIME_CLASS(CObject); }

    Map m_map;
};
