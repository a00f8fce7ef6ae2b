#pragma once

#include <optional>

#include "drawing/CPalette.h"
#include "drawing/CanvasTypes.h"

// What the display says of its colours: the size of its hardware palette
// (SIZEPALETTE; 256 on a palette device, 0 otherwise) and its number of
// reserved static colours (NUMCOLORS; 20 on the usual palette displays).
struct CDisplayCaps {
    int sizePalette = 0;
    int numColors = -1;

    static constexpr CDisplayCaps TrueColour() { return {0, -1}; }
    static constexpr CDisplayCaps Palette256() { return {256, 20}; }
};

// The twenty static colours of the system palette by index, 0 for others.
COLORREF StdColor(int index);
// The five levels of the palette's colour cube: 0, 64, 128, 192, else 255.
int ColorLevel(int level);
// The day palette's entries for a display with numColors static colours.
std::array<CPaletteEntry, CPalette::kSize> DayPaletteEntries(int numColors);
// The day entries dimmed for a dimmer level: each component times 0.65
// (level 0), 0.3 (level 2), 0.2 (level 3) or 0.5 (others), truncated; flags
// kept.
std::array<CPaletteEntry, CPalette::kSize> NightPaletteEntries(const CPalette& day, int level);

// The screens' day and night palettes and which one is current. On a
// display without a 256-entry palette no palette is in use: colours stay
// plain RGB and every operation here passes them through.
class CScreenPalettes {
public:
    // No palette is in use until InitScreenPalette finds a palette device.
    void InitScreenPalette(const CDisplayCaps& caps);
    // Build the palettes; 0 (nothing built) unless the display has a
    // 256-entry palette.
    int CreateDayPalette(const CDisplayCaps& caps);
    int CreateNightPalette(const CDisplayCaps& caps, int level);
    // Make the night or the day palette current: 1, or 0 when no palette is
    // in use (and for the night, until it has been built).
    int SelectNightPalette();
    int SelectDayPalette();

    // With a palette in use, the index of the day entry nearest to the
    // colour (whichever palette is current); else the colour itself.
    COLORREF NearestPaletteColor(int r, int g, int b) const;
    // With a palette in use, v as a palette index value (0x0100iiii); else v.
    COLORREF MakePaletteIndex(COLORREF v) const;
    // The form a key stores a colour in for drawing: the nearest palette
    // entry's index value; a value already special (any of bits 24 to 27
    // set) stays as it is, so mapping twice changes nothing.
    COLORREF ToPaletteColor(COLORREF c) const;
    // The screen's background for controls: black at night, else white.
    CBrush GetViewBackgroundBrush() const;
    // The screen's control text: light grey at night, else black.
    COLORREF GetControlTextColor() const;

    // The palette to select for drawing, null when none is in use.
    const CPalette* Current() const { return m_current; }
    bool InUse() const { return m_current != nullptr; }
    bool IsNight() const { return m_current != nullptr && m_current == NightPtr(); }
    const CPalette* Day() const { return m_day ? &*m_day : nullptr; }
    const CPalette* Night() const { return NightPtr(); }

    // Copies would point into their source; a copy takes the same choice
    // of its own palettes.
    CScreenPalettes() = default;
    CScreenPalettes(const CScreenPalettes& other);
    CScreenPalettes& operator=(const CScreenPalettes& other);

private:
    const CPalette* NightPtr() const { return m_night ? &*m_night : nullptr; }

    std::optional<CPalette> m_day;
    std::optional<CPalette> m_night;
    const CPalette* m_current = nullptr;
};
