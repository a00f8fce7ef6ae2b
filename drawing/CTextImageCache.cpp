#include "drawing/CTextImageCache.h"

#include <functional>
#include <string>
#include <utility>

#include <QHash>

size_t CTextImageCache::CHash::operator()(const CKey& key) const {
    size_t hash = qHash(key.text);
    for (const size_t part : {static_cast<size_t>(key.width), static_cast<size_t>(key.height),
                              static_cast<size_t>(key.flags), std::hash<std::string>()(key.font.face),
                              static_cast<size_t>(key.font.height), static_cast<size_t>(key.font.width),
                              static_cast<size_t>(key.font.weight), static_cast<size_t>(key.colour)}) {
        hash = hash * 31 + part;
    }
    return hash;
}

const CTextImageCache::CText* CTextImageCache::Find(const CKey& key) const {
    const auto found = m_texts.find(key);
    return found != m_texts.end() ? &found->second : nullptr;
}

const CTextImageCache::CText& CTextImageCache::Add(CKey key, CText text) {
    if (m_texts.size() >= kLimit) {
        m_texts.clear();
    }
    return m_texts.insert_or_assign(std::move(key), std::move(text)).first->second;
}
