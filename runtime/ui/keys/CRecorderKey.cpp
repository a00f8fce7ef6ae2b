/*
 * Keeps a short text and paints it over the whole key face; SetText replaces it, and either the
 * base class's paint or a direct redraw brings it to DrawCaption.
 */
#include "runtime/ui/keys/CRecorderKey.h"

#include <algorithm>

#include "drawing/CCanvas.h"
#include "drawing/KeyFont.h"

CRecorderKey::CRecorderKey(CKelvoKey& key, CKeyDocument* document)
    : CScreenKey(key, document), m_strText(m_up.caption.substr(0, kMaxText)) {}

void CRecorderKey::DrawCaption(int /*band*/, CKeyLook* look, CCanvas* canvas) {
    if (look == nullptr || canvas == nullptr) {
        return;
    }
    // The base Draw calls this once per band, so with three bands the same face is painted three
    // times.
    const CPen oldPen = canvas->SelectStockPen(StockPen::Null);
    const CBrush oldBrush = canvas->SelectBrush(CBrush::Solid(look->faceColour));
    canvas->Rectangle(look->face);
    if (!m_strText.empty()) {
        const CFontSpec oldFont = canvas->SelectFont(OemFixedFont());
        const COLORREF oldText = canvas->SetTextColor(look->textColour);
        const BkMode oldMode = canvas->SetBkMode(BkMode::Transparent);
        canvas->DrawText(m_strText, look->face, DT_WORDBREAK);
        canvas->SetBkMode(oldMode);
        canvas->SetTextColor(oldText);
        canvas->SelectFont(oldFont);
    }
    canvas->SelectBrush(oldBrush);
    canvas->SelectPen(oldPen);
}

void CRecorderKey::SetText(std::string_view text, int length, int redraw) {
    // A negative length becomes 0 before the cast, or it would turn into a huge size: -1 empties
    // the text, while 100 for a 12-character text keeps 12.
    const size_t count = std::min({static_cast<size_t>(std::max(length, 0)), kMaxText, text.size()});
    m_strText.assign(text.substr(0, count));
    if (redraw != 0 && m_nReady != 0) {
        DrawOnView(true, [this](CCanvas& canvas) { DrawCaption(1, &m_up, &canvas); });
    }
}
