#pragma once

#include <cstdint>
#include <map>
#include <memory>

// Maps a 16-bit key to an owned inner map from a 16-bit sub-key to a pointer
// (not owned).
class CWordPtrMapMap {
public:
    using Inner = std::map<uint16_t, void*>;

    // Stores the pointer, creating the key's inner map on first use;
    // 1, or 0 when memory ran out (nothing stored).
    int SetAt(uint16_t key, uint16_t subKey, void* value);
    // 1 when the entry was there and is removed; 0 otherwise.
    int RemoveKey(uint16_t key, uint16_t subKey);
    // The pointer stored under key and sub-key, or null.
    void* Lookup(uint16_t key, uint16_t subKey) const;
    // The key's inner map, or null.
    const Inner* GetInner(uint16_t key) const;
    // Deletes every inner map.
    void RemoveAll() { m_map.clear(); }
    size_t GetCount() const { return m_map.size(); }

private:
    std::map<uint16_t, std::unique_ptr<Inner>> m_map;
};
