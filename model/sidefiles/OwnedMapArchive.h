#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <type_traits>

#include "platform/CArchive.h"

// The framework map blocks of the side files, over sorted maps that own
// their objects (so every save writes the entries in the same order):
//   string map: count, then per entry the key string and the value as an
//               object record;
//   word map:   count, then per entry the WORD key and the value as an
//               object record.
// Loading reads entry by entry into the map: an entry read whole takes its
// key (replacing an object held under it); a damaged entry raises
// CArchiveException and leaves the entries read before it. A null value
// record stores nothing.

template <class Key, class T>
void StoreOwnedMap(CArchive& ar, const std::map<Key, std::unique_ptr<T>, std::less<>>& map) {
    ar.WriteCount(map.size());
    for (const auto& [key, value] : map) {
        ar << key;
        ar.WriteObject(value.get());
    }
}

template <class Key, class T>
void LoadOwnedMap(CArchive& ar, std::map<Key, std::unique_ptr<T>, std::less<>>& map) {
    // Each entry holds at least its key and a WORD object tag.
    constexpr size_t kMinEntryBytes = (std::is_same_v<Key, std::string> ? 1 : sizeof(Key)) + 2;
    const size_t count = ar.ReadCount(kMinEntryBytes);
    for (size_t i = 0; i < count; ++i) {
        Key key{};
        ar >> key;
        std::unique_ptr<T> value = ar.ReadObject<T>();
        if (value != nullptr) {
            map[key] = std::move(value);
        }
    }
}

template <class Key, class T>
void SerializeOwnedMap(CArchive& ar, std::map<Key, std::unique_ptr<T>, std::less<>>& map) {
    if (ar.IsStoring()) {
        StoreOwnedMap(ar, map);
    } else {
        LoadOwnedMap(ar, map);
    }
}
