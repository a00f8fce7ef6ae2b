/*
 * Draws the shown look's face and then the derived class's text, on a given canvas or through
 * Repaint on the view.
 */
#include "runtime/ui/keys/CTextFaceKey.h"

#include "drawing/CCanvas.h"

void CTextFaceKey::Paint(CCanvas* canvas) {
    if (m_nReady == 0 || canvas == nullptr) {
        return;
    }
    const CKeyLook& look = ShownLook();
    const int saved = canvas->SaveDC();
    DrawLookBody(*canvas, look, false);
    // DrawFaceText relies on the font and colours set here, so it must come after them.
    canvas->SelectFont(m_font);
    canvas->SetTextColor(look.textColour);
    canvas->SetBkMode(BkMode::Transparent);
    DrawFaceText(*canvas, look.face);
    canvas->RestoreDC(saved);
}

void CTextFaceKey::Repaint() {
    DrawOnView(true, [this](CCanvas& canvas) { Paint(&canvas); });
}
