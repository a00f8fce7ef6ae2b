/*
 * Forwards every free function to one shared CScreenPalettes object, so what one call creates or
 * selects is there for later calls to consult. The object is made on first use.
 * CScreenPaletteScope swaps its whole contents for a while by copying, not by redirecting the
 * functions.
 */
#include "drawing/ScreenPalette.h"

namespace {

// The program's palettes. Main thread only, like every key view.
CScreenPalettes& Palettes() {
    static CScreenPalettes palettes;
    return palettes;
}

}  // namespace

void InitScreenPalette(const CDisplayCaps& caps) {
    Palettes().InitScreenPalette(caps);
}

int CreateDayPalette(const CDisplayCaps& caps) {
    return Palettes().CreateDayPalette(caps);
}

int CreateNightPalette(const CDisplayCaps& caps, int level) {
    return Palettes().CreateNightPalette(caps, level);
}

int SelectNightPalette() {
    return Palettes().SelectNightPalette();
}

int SelectDayPalette() {
    return Palettes().SelectDayPalette();
}

COLORREF NearestPaletteColor(int r, int g, int b) {
    return Palettes().NearestPaletteColor(r, g, b);
}

COLORREF MakePaletteIndex(COLORREF v) {
    return Palettes().MakePaletteIndex(v);
}

COLORREF ToPaletteColor(COLORREF c) {
    return Palettes().ToPaletteColor(c);
}

CBrush GetViewBackgroundBrush() {
    return Palettes().GetViewBackgroundBrush();
}

COLORREF GetControlTextColor() {
    return Palettes().GetControlTextColor();
}

const CPalette* CurrentScreenPalette() {
    return Palettes().Current();
}

CScreenPaletteScope::CScreenPaletteScope(const CScreenPalettes& palettes) : m_saved(Palettes()) {
    Palettes() = palettes;
}

// Palette changes made during the scope are overwritten here. Nested scopes must end in reverse
// order, or an older set comes back too early.
CScreenPaletteScope::~CScreenPaletteScope() {
    Palettes() = m_saved;
}
