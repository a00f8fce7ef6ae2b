#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "drawing/CRecordingCanvas.h"
#include "model/FunctionFactory.h"
#include "model/keys/CKelvoKey.h"
#include "runtime/ui/keys/CKeySurface.h"

// A stored key of a function type (with its function object), at (0, 0)
// unless moved, in the default looks with a caption.
inline std::unique_ptr<CKelvoKey> MakeStoredKey(uint16_t type, int width = 80, int height = 40,
                                                const std::string& caption = "") {
    auto key = std::make_unique<CKelvoKey>();
    key->m_wFunctionTypeId = type;
    if (type != 0) {
        key->SetFunction(CreateFunctionObject(type));
    }
    key->m_nWidth = width;
    key->m_nHeight = height;
    key->m_nAction = 0;
    key->m_offLook.m_strText = caption;
    key->m_onLook.m_strText = caption;
    return key;
}

// A screen document whose view records what the key views draw on it
// outside the view's paint.
class CRecordingKeyView : public CKeyDocument, public CKeySurface {
public:
    struct SDraw {
        CRect area;
        bool withPalette;
    };

    CKeySurface* GetFirstView() const override {
        return m_bHasView ? const_cast<CRecordingKeyView*>(this) : nullptr;
    }
    bool DrawKeyArea(const CRect& area, bool withPalette,
                     const std::function<void(CCanvas&)>& draw) override {
        m_draws.push_back({area, withPalette});
        draw(m_canvas);
        return true;
    }
    void InvalidateAll() override { ++m_nInvalidated; }

    // The calls drawn on the view since the last Reset.
    std::vector<CRecordingCanvas::Call> Calls(const std::string& op) const { return m_canvas.CallsNamed(op); }
    void Reset() {
        m_canvas.Clear();
        m_draws.clear();
    }

    bool m_bHasView = true;
    CRecordingCanvas m_canvas;
    std::vector<SDraw> m_draws;
    int m_nInvalidated = 0;
};

// Band n's rectangle on a face of k bands.
inline CRect BandOf(const CRect& face, int n, int k) {
    const int h = (face.bottom - face.top) / k;
    return {face.left + 1, face.top + (n - 1) * h + 1, face.right - 1, face.top + n * h - 1};
}

inline std::vector<int> Args(const CRect& r) {
    return {r.left, r.top, r.right, r.bottom};
}
