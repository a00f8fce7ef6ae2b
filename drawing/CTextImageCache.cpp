/*
 * Keeps rendered texts in a list ordered by last use, with a hash index for lookup. The index keys
 * point into the list's entries, which works because list nodes do not move. Add and Erase keep
 * list, index and m_nBytes in step.
 */
#include "drawing/CTextImageCache.h"

#include <functional>
#include <string>
#include <utility>

#include <QHash>

namespace {

// What an entry costs besides its image and its text's characters: the
// entry itself, its list node and its index node.
constexpr size_t kEntryOverhead = 128;

}  // namespace

size_t CTextImageCache::CHash::operator()(const CKey* key) const {
    size_t hash = qHash(key->text);
    for (const size_t part : {static_cast<size_t>(key->width), static_cast<size_t>(key->height),
                              static_cast<size_t>(key->flags), std::hash<std::string>()(key->font.face),
                              static_cast<size_t>(key->font.height), static_cast<size_t>(key->font.width),
                              static_cast<size_t>(key->font.weight), static_cast<size_t>(key->colour)}) {
        hash = hash * 31 + part;
    }
    return hash;
}

const CTextImageCache::CText* CTextImageCache::Find(const CKey& key) {
    const auto found = m_index.find(&key);
    if (found == m_index.end()) {
        return nullptr;
    }
    // Relinks the node without copying, so its iterator and key pointer stay valid.
    m_entries.splice(m_entries.begin(), m_entries, found->second);
    return &found->second->text;
}

void CTextImageCache::Add(CKey key, CText text) {
    // The old entry goes even when the new text then proves too large to keep.
    if (const auto found = m_index.find(&key); found != m_index.end()) {
        Erase(found->second);
    }
    const size_t bytes = static_cast<size_t>(text.image.sizeInBytes()) +
                         static_cast<size_t>(key.text.size()) * sizeof(QChar) + key.font.face.size() +
                         kEntryOverhead;
    if (bytes > m_nByteLimit) {
        return;
    }
    // Cannot run on an empty list: m_nBytes is then 0 and bytes alone fits.
    while (m_nBytes + bytes > m_nByteLimit) {
        Erase(std::prev(m_entries.end()));
    }
    m_entries.push_front(CEntry{std::move(key), std::move(text), bytes});
    m_index.emplace(&m_entries.front().key, m_entries.begin());
    m_nBytes += bytes;
}

void CTextImageCache::Erase(CEntries::iterator entry) {
    // Must come before the list erase, as the lookup reads the key the entry owns.
    m_index.erase(&entry->key);
    m_nBytes -= entry->bytes;
    m_entries.erase(entry);
}
