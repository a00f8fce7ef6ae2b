/*
 * Draws a message box text, looked up by key in a shared map, across the key's whole face in place
 * of a caption. The lookup happens at each draw, so a changed key or text appears when the key is
 * next drawn.
 */
#include "runtime/ui/keys/CMessageTextKey.h"

#include "drawing/CCanvas.h"
#include "model/CMessageBoxID2TextMap.h"
#include "model/CMessageBoxText.h"

CMessageTextKey::CMessageTextKey(CKelvoKey& key, CKeyDocument* document, const CMessageBoxID2TextMap& texts)
    : CScreenKey(key, document), m_texts(texts) {}

void CMessageTextKey::SetMessageBoxKey(std::string_view key) {
    // Only stores the key, cut to kMaxBoxKey characters; nothing is redrawn here.
    m_strBoxKey.assign(key.substr(0, kMaxBoxKey));
}

void CMessageTextKey::DrawCaption(int /*band*/, CKeyLook* look, CCanvas* canvas) {
    if (look == nullptr || canvas == nullptr) {
        return;
    }
    const CPen oldPen = canvas->SelectStockPen(StockPen::Null);
    const CBrush oldBrush = canvas->SelectBrush(CBrush::Solid(look->faceColour));
    // Filled even when no text is found, which wipes a message drawn earlier.
    canvas->Rectangle(look->face);
    CMessageBoxText message;
    if (!m_strBoxKey.empty() && m_texts.GetText(m_strBoxKey, message) != 0) {
        const std::string text = message.GetText();
        if (!text.empty()) {
            const COLORREF oldText = canvas->SetTextColor(look->textColour);
            const BkMode oldMode = canvas->SetBkMode(BkMode::Transparent);
            // Wraps at word breaks, one pixel inside the face.
            canvas->DrawText(text, look->face.Deflated(1), DT_WORDBREAK);
            canvas->SetBkMode(oldMode);
            canvas->SetTextColor(oldText);
        }
    }
    canvas->SelectBrush(oldBrush);
    canvas->SelectPen(oldPen);
}
