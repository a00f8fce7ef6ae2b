#pragma once

#include <memory>
#include <vector>

#include <QImage>
#include <QPainter>

#include "drawing/CQtCanvas.h"
#include "drawing/CRecordingCanvas.h"
#include "model/FunctionFactory.h"
#include "model/keys/CKelvoKey.h"
#include "runtime/ui/keys/CKeySurface.h"

// A stored key of a test screen: type 1 unless told, at (0, 0), 80 by 40,
// border 4 and bevel 4 in both looks.
inline std::unique_ptr<CKelvoKey> MakeStoredKey(int kind, int width = 80, int height = 40,
                                                uint16_t type = 1) {
    auto key = std::make_unique<CKelvoKey>();
    key->m_wFunctionTypeId = type;
    if (type != 0) {
        key->SetFunction(CreateFunctionObject(type));
    }
    key->m_nAction = kind;
    key->m_nWidth = width;
    key->m_nHeight = height;
    for (CKeyOnOffData* look : {&key->m_offLook, &key->m_onLook}) {
        look->m_nBorderWidth = 4;
        look->m_nBevelWidth = 4;
        look->m_nFlashMode = 0;
    }
    return key;
}

// A view the key views draw their changes on: every draw goes to a
// recording canvas (or nowhere while the view has no picture), and the areas
// it was asked to show are kept.
class CFakeKeySurface : public CKeySurface, public CKeyDocument {
public:
    bool DrawKeyArea(const CRect& area, bool withPalette,
                     const std::function<void(CCanvas&)>& draw) override {
        if (!hasPicture) {
            return false;
        }
        draw(canvas);
        shown.push_back(area);
        palettes.push_back(withPalette);
        return true;
    }
    void InvalidateAll() override { ++invalidated; }
    CKeySurface* GetFirstView() const override { return const_cast<CFakeKeySurface*>(this); }

    bool hasPicture = true;
    CRecordingCanvas canvas;
    std::vector<CRect> shown;
    std::vector<bool> palettes;
    int invalidated = 0;
};

// Paints with the real canvas on an image filled with a sentinel colour.
template <class Paint>
QImage PaintOnImage(int width, int height, QRgb sentinel, Paint paint) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(sentinel);
    QPainter painter(&image);
    CQtCanvas canvas(painter);
    paint(canvas);
    painter.end();
    return image;
}
