/*
 * Keeps the drawing state of a canvas in one State value, so that saving is a push of a copy and
 * restoring is an assignment. Setters swap in the new value and return the old one. A derived
 * class that caches something made from the font is told through OnFontChanged, after m_state
 * already holds the new font.
 */
#include "drawing/CCanvasBase.h"

#include <utility>

#include "drawing/CPalette.h"
#include "drawing/KeyFont.h"

CCanvasBase::CCanvasBase() {
    // OnFontChanged is not called here, since a virtual call in a base constructor cannot reach
    // the derived class. A derived constructor has to set up its own font.
    m_state.font = DefaultKeyFont();
}

CBrush CCanvasBase::SelectBrush(const CBrush& brush) {
    return std::exchange(m_state.brush, brush);
}

CPen CCanvasBase::SelectPen(const CPen& pen) {
    return std::exchange(m_state.pen, pen);
}

CFontSpec CCanvasBase::SelectFont(const CFontSpec& font) {
    CFontSpec old = std::exchange(m_state.font, font);
    if (!(old == font)) {
        OnFontChanged();
    }
    return old;
}

const CPalette* CCanvasBase::SelectPalette(const CPalette* palette) {
    return std::exchange(m_state.palette, palette);
}

COLORREF CCanvasBase::SetTextColor(COLORREF colour) {
    return std::exchange(m_state.textColour, colour);
}

COLORREF CCanvasBase::SetBkColor(COLORREF colour) {
    return std::exchange(m_state.bkColour, colour);
}

BkMode CCanvasBase::SetBkMode(BkMode mode) {
    return std::exchange(m_state.bkMode, mode);
}

PolyFillMode CCanvasBase::SetPolyFillMode(PolyFillMode mode) {
    return std::exchange(m_state.fillMode, mode);
}

// The returned number is the depth after the push, so the first save gives 1. The current position
// lies outside State and is not saved.
int CCanvasBase::SaveDC() {
    m_saved.push_back(m_state);
    return static_cast<int>(m_saved.size());
}

bool CCanvasBase::RestoreDC(int saved) {
    const int count = static_cast<int>(m_saved.size());
    // Negative numbers count back from the newest save, positive ones are SaveDC results. With
    // three saves, -1 gives index 2 and leaves two saved, 1 gives index 0 and leaves none, and 0
    // gives index -1 and fails with nothing changed.
    const int index = saved < 0 ? count + saved : saved - 1;
    if (index < 0 || index >= count) {
        return false;
    }
    // Compared before the assignment below overwrites the current font.
    const bool fontChanged = !(m_state.font == m_saved[static_cast<size_t>(index)].font);
    m_state = m_saved[static_cast<size_t>(index)];
    m_saved.resize(static_cast<size_t>(index));
    if (fontChanged) {
        OnFontChanged();
    }
    return true;
}

COLORREF CCanvasBase::ResolveColor(COLORREF c) const {
    if (m_state.palette != nullptr) {
        return m_state.palette->Resolve(c);
    }
    // Without a palette an index has no colour of its own: entry 0 is black.
    return (c >> 24) == 0x01 ? 0x000000 : (c & 0xFFFFFF);
}
