#pragma once

#include <cstddef>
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
// draws; when it holds kLimit texts it starts empty again.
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

    static constexpr size_t kLimit = 1024;

    const CText* Find(const CKey& key) const;
    const CText& Add(CKey key, CText text);
    size_t Size() const { return m_texts.size(); }

private:
    struct CHash {
        size_t operator()(const CKey& key) const;
    };
    std::unordered_map<CKey, CText, CHash> m_texts;
};
