#pragma once

#include "drawing/CanvasTypes.h"
#include "runtime/ui/keys/CScreenKey.h"

// The base of the display keys that write their text straight on a raised
// button face in a font of their own: the face is drawn without bands and
// without flashing, then the text.
class CTextFaceKey : public CScreenKey {
public:
    using CScreenKey::CScreenKey;

    // The shown look as a raised button, then the text in the key's font,
    // the look's text colour and a transparent background; the canvas is
    // left as found. Nothing unless ready.
    void Paint(CCanvas* canvas) override;
    void Draw(CCanvas* canvas) override { Paint(canvas); }

    const CFontSpec& Font() const { return m_font; }

protected:
    // Draws the key's text within the face.
    virtual void DrawFaceText(CCanvas& canvas, const CRect& face) = 0;
    // Paints the key on the view, with the palette.
    void Repaint();

    CFontSpec m_font;
};
