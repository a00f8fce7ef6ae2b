#pragma once

#include <array>
#include <string>

#include "drawing/CanvasTypes.h"

class CKeyOnOffData;

// One appearance of a key view (the up look or the down look): what the key
// definition gives it, and the geometry and bevel colours worked out from
// that when the key is set up.
struct CKeyLook {
    // A caption keeps at most this many characters.
    static constexpr size_t kMaxCaption = 31;

    // Takes the text (cut to kMaxCaption) and the six values of a stored look.
    void SetFrom(const CKeyOnOffData& stored);
    void SetCaption(std::string_view text);

    // Derives the highlight and shadow colours from the face colour, then
    // maps the text, face, border, highlight and shadow colours to the screen
    // palette. The highlight is the face brightened to its largest component
    // 255 (192 when that component is 200 or more; grey for a black face);
    // the shadow is 0x80 in every component the face has, black when that is
    // the face itself.
    void PrepareColors();

    std::string caption;
    COLORREF textColour = 0;
    COLORREF faceColour = 0x808080;
    COLORREF borderColour = 0x808080;
    int borderWidth = 4;
    int bevelWidth = 4;
    int flash = 0;

    CRect face;
    std::array<CPoint, 6> light{};
    std::array<CPoint, 6> dark{};
    COLORREF highlight = 0;
    COLORREF shadow = 0;
};
