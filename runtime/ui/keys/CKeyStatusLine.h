#pragma once

#include <string>
#include <string_view>

#include "drawing/CanvasTypes.h"

class CCanvas;

// One status line of a key view: a short text drawn in one band of the face
// below the caption.
struct CKeyStatusLine {
    // A status text keeps at most this many characters.
    static constexpr size_t kMaxText = 15;

    void SetText(std::string_view value);

    // Fills the rectangle with the back colour and draws the text on it in
    // the text colour, centred on one line; the canvas's pen, brush, text
    // colour and back mode are put back afterwards.
    void Draw(CCanvas& canvas, const CRect& rect) const;

    std::string text;
    COLORREF textColour = 0;
    COLORREF backColour = 0x808080;
};
