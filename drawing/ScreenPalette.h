#pragma once

#include "drawing/CScreenPalettes.h"

// The position's screen palettes: one set for the program, set up once at
// start with the screen's caps and consulted by every key view as it stores
// and draws its colours.
void InitScreenPalette(const CDisplayCaps& caps);
int CreateDayPalette(const CDisplayCaps& caps);
int CreateNightPalette(const CDisplayCaps& caps, int level);
int SelectNightPalette();
int SelectDayPalette();
COLORREF NearestPaletteColor(int r, int g, int b);
COLORREF MakePaletteIndex(COLORREF v);
COLORREF ToPaletteColor(COLORREF c);
CBrush GetViewBackgroundBrush();
COLORREF GetControlTextColor();
// The palette to select into a canvas, null when none is in use.
const CPalette* CurrentScreenPalette();

// Puts a given set of palettes in place of the program's for its lifetime
// (tests, a palette display), then restores the set it replaced.
class CScreenPaletteScope {
public:
    explicit CScreenPaletteScope(const CScreenPalettes& palettes);
    ~CScreenPaletteScope();
    CScreenPaletteScope(const CScreenPaletteScope&) = delete;
    CScreenPaletteScope& operator=(const CScreenPaletteScope&) = delete;

private:
    CScreenPalettes m_saved;
};
