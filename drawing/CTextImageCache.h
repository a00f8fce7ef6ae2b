#pragma once

#include <cstddef>
#include <list>
#include <unordered_map>

#include <QImage>
#include <QPoint>
#include <QRgb>
#include <QString>

#include "drawing/CanvasTypes.h"

// Texts a canvas drew, each kept as the image of the pixels it set. A key
// view draws its caption and status lines again on every change of the key,
// and laying a text out (shaping, breaking lines) costs more than the rest
// of the key; drawn from here a text costs one small image copy. The canvas
// keeps here only aliased text at whole-pixel places, which the image gives
// back pixel for pixel. The owner (a screen view) keeps it for as long as it
// draws.
//
// The cache holds at most its byte limit: a display key whose text changes
// with every call (an ALI record fills a large box) would otherwise keep an
// image per text it ever showed. Adding a text drops the texts used least
// recently until it fits; a text larger than the whole limit is not kept.
class CTextImageCache {
public:
    // What decides a text's pixels.
    struct CKey {
        QString text;
        int width = 0;  // the box it is laid out in
        int height = 0;
        int flags = 0;  // Qt's alignment and text flags
        CFontSpec font;
        QRgb colour = 0;
        bool operator==(const CKey&) const = default;
    };
    struct CText {
        QImage image;    // null when the text set no pixel in its box
        QPoint offset;   // where the image lies in the box
        int height = 0;  // the height of the laid-out text
    };

    // A few MB: several times the texts of a full screen of keys.
    static constexpr size_t kDefaultByteLimit = size_t{4} << 20;

    explicit CTextImageCache(size_t byteLimit = kDefaultByteLimit) : m_nByteLimit(byteLimit) {}
    CTextImageCache(const CTextImageCache&) = delete;
    CTextImageCache& operator=(const CTextImageCache&) = delete;

    // The text kept for the key, which becomes the most recently used; null
    // when none is kept.
    const CText* Find(const CKey& key);
    // Keeps the text as the most recently used, in place of one kept for the
    // same key; nothing is kept when it alone is over the limit.
    void Add(CKey key, CText text);

    size_t Size() const { return m_entries.size(); }
    // What the kept texts hold: their images, their texts and their entries.
    size_t Bytes() const { return m_nBytes; }
    size_t ByteLimit() const { return m_nByteLimit; }

private:
    struct CEntry {
        CKey key;
        CText text;
        size_t bytes = 0;
    };
    using CEntries = std::list<CEntry>;
    struct CHash {
        size_t operator()(const CKey* key) const;
    };
    struct CEqual {
        bool operator()(const CKey* a, const CKey* b) const { return *a == *b; }
    };

    void Erase(CEntries::iterator entry);

    size_t m_nByteLimit;
    size_t m_nBytes = 0;
    // Most recently used first.
    CEntries m_entries;
    // Each entry by its key, which the entry holds.
    std::unordered_map<const CKey*, CEntries::iterator, CHash, CEqual> m_index;
};
