/*
 * Maps colour values to the plain RGB of a 256-entry palette. Resolve picks the route by the top
 * byte of the value and uses the nearest-entry search for palette-relative colours.
 */
#include "drawing/CPalette.h"

COLORREF CPalette::EntryColor(int index) const {
    const CPaletteEntry& e = Entry(index);
    return RGB(e.red, e.green, e.blue);
}

int CPalette::GetNearestPaletteIndex(COLORREF c) const {
    int best = 0;
    // A negative distance means no entry was compared yet, so entry 0 is always taken first. For
    // grey 128,128,128 against black and white the distances are 3*128*128 = 49152 and 3*127*127 =
    // 48387, so white wins.
    long bestDistance = -1;
    for (int i = 0; i < kSize; ++i) {
        const CPaletteEntry& e = m_entries[static_cast<size_t>(i)];
        const long dr = e.red - GetRValue(c);
        const long dg = e.green - GetGValue(c);
        const long db = e.blue - GetBValue(c);
        const long distance = dr * dr + dg * dg + db * db;
        if (bestDistance < 0 || distance < bestDistance) {
            best = i;
            bestDistance = distance;
        }
    }
    return best;
}

COLORREF CPalette::Resolve(COLORREF c) const {
    switch (c >> 24) {
        case 0x01: {
            // The index is 16 bits wide and can exceed the table: 0x0100012C asks for entry 300
            // and gets entry 0.
            const int index = static_cast<int>(c & 0xFFFF);
            return index < kSize ? EntryColor(index) : EntryColor(0);
        }
        case 0x02:
            return EntryColor(GetNearestPaletteIndex(c & 0xFFFFFF));
        default:
            return c & 0xFFFFFF;
    }
}
