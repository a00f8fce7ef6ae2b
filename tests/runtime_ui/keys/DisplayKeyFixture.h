#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "drawing/CanvasTypes.h"
#include "tests/runtime_ui/keys/KeyTestUtil.h"

// A stored display key of a function type (with its function object), of
// behaviour kind 0 at (0, 0), with a caption in both looks.
inline std::unique_ptr<CKelvoKey> MakeDisplayKey(uint16_t type, int width = 80, int height = 40,
                                                 const std::string& caption = "") {
    auto key = MakeStoredKey(0, width, height, type);
    key->m_offLook.m_strText = caption;
    key->m_onLook.m_strText = caption;
    return key;
}

// Forgets what was drawn on the view so far.
inline void ClearDraws(CFakeKeySurface& view) {
    view.canvas.Clear();
    view.shown.clear();
    view.palettes.clear();
}

// Band n's rectangle on a face of k bands.
inline CRect BandOf(const CRect& face, int n, int k) {
    const int h = (face.bottom - face.top) / k;
    return {face.left + 1, face.top + (n - 1) * h + 1, face.right - 1, face.top + n * h - 1};
}

inline std::vector<int> Args(const CRect& r) {
    return {r.left, r.top, r.right, r.bottom};
}
