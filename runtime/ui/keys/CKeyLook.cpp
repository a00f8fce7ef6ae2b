/*
 * Fills a key's look from its stored definition and derives the bevel colours from the face
 * colour.
 */
#include "runtime/ui/keys/CKeyLook.h"

#include <algorithm>

#include "drawing/ScreenPalette.h"
#include "model/keys/CKeyOnOffData.h"

void CKeyLook::SetFrom(const CKeyOnOffData& stored) {
    SetCaption(stored.m_strText);
    textColour = stored.m_crTextColour;
    faceColour = stored.m_crBackColour;
    borderColour = stored.m_crBorderColour;
    borderWidth = stored.m_nBorderWidth;
    bevelWidth = stored.m_nBevelWidth;
    flash = stored.m_nFlashMode;
}

void CKeyLook::SetCaption(std::string_view text) {
    caption.assign(text.substr(0, std::min(text.size(), kMaxCaption)));
}

void CKeyLook::PrepareColors() {
    const int r = GetRValue(faceColour);
    const int g = GetGValue(faceColour);
    const int b = GetBValue(faceColour);
    int m = std::max({r, g, b});
    // Keeps the divisions below from dividing by zero on a black face.
    if (m == 0) {
        m = 1;
    }
    if (r == 0 && g == 0 && b == 0) {
        highlight = 0x808080;
    } else if (m >= 200) {
        // Scales the largest component to 192 and the others in proportion: (200, 100, 0) gives
        // (192, 96, 0).
        highlight = RGB(r * 192 / m, g * 192 / m, b * 192 / m);
    } else {
        // A face whose largest component is exactly 128 rounds up.
        const int add = m == 128 ? 64 : 0;
        // Scales to 255: (128, 64, 0) gives (255, 128, 0), where without the added 64 the second
        // component would be 127.
        highlight = RGB((r * 255 + add) / m, (g * 255 + add) / m, (b * 255 + add) / m);
    }
    shadow = RGB(r != 0 ? 0x80 : 0, g != 0 ? 0x80 : 0, b != 0 ? 0x80 : 0);
    // A face of (128, 0, 128) would equal its own shadow and the bevel would vanish, so black is
    // used.
    if (shadow == (faceColour & 0x00FFFFFF)) {
        shadow = 0;
    }
    // Mapping comes last because the sums above need the plain face components.
    textColour = ToPaletteColor(textColour);
    faceColour = ToPaletteColor(faceColour);
    borderColour = ToPaletteColor(borderColour);
    highlight = ToPaletteColor(highlight);
    shadow = ToPaletteColor(shadow);
}
