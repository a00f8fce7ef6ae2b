/*
 * Files pointers under a pair of 16-bit keys in two map levels, creating the second level on
 * demand and never deleting what the pointers lead to.
 */
#include "model/CWordPtrMapMap.h"

#include <new>

int CWordPtrMapMap::SetAt(uint16_t key, uint16_t subKey, void* value) {
    try {
        auto& inner = m_map[key];
        if (!inner) {
            inner = std::make_unique<Inner>();
        }
        (*inner)[subKey] = value;
        return 1;
    } catch (const std::bad_alloc&) {
        return 0;
    }
}

int CWordPtrMapMap::RemoveKey(uint16_t key, uint16_t subKey) {
    auto it = m_map.find(key);
    if (it == m_map.end()) {
        return 0;
    }
    // An inner map emptied here stays under its key, so GetCount still counts it.
    return it->second->erase(subKey) > 0 ? 1 : 0;
}

void* CWordPtrMapMap::Lookup(uint16_t key, uint16_t subKey) const {
    const Inner* inner = GetInner(key);
    if (inner == nullptr) {
        return nullptr;
    }
    auto it = inner->find(subKey);
    // A pointer stored as null gives the same result as a missing entry.
    return it == inner->end() ? nullptr : it->second;
}

const CWordPtrMapMap::Inner* CWordPtrMapMap::GetInner(uint16_t key) const {
    auto it = m_map.find(key);
    return it == m_map.end() ? nullptr : it->second.get();
}
