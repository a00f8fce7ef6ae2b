/*
 * Holds a short status text and paints it over a filled band, leaving the canvas settings as it
 * found them.
 */
#include "runtime/ui/keys/CKeyStatusLine.h"

#include <algorithm>

#include "drawing/CCanvas.h"

void CKeyStatusLine::SetText(std::string_view value) {
    text.assign(value.substr(0, std::min(value.size(), kMaxText)));
}

void CKeyStatusLine::Draw(CCanvas& canvas, const CRect& rect) const {
    const CBrush oldBrush = canvas.SelectBrush(CBrush::Solid(backColour));
    // Without a pen the fill gets no outline.
    const CPen oldPen = canvas.SelectStockPen(StockPen::Null);
    canvas.Rectangle(rect);
    // Read before the test for text, so the restoring lines below are right for an empty text too.
    const COLORREF oldText = canvas.GetTextColor();
    const BkMode oldMode = canvas.GetBkMode();
    if (!text.empty()) {
        canvas.SetTextColor(textColour);
        canvas.SetBkMode(BkMode::Transparent);
        canvas.DrawText(text, rect, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    }
    canvas.SelectPen(oldPen);
    canvas.SelectBrush(oldBrush);
    canvas.SetTextColor(oldText);
    canvas.SetBkMode(oldMode);
}
