#pragma once

#include <span>
#include <string_view>

#include "drawing/CanvasTypes.h"

class CPalette;

// Where a key view draws: the calls and state of a device context. Texts are
// the system's bytes (Windows-1252). Colours are COLORREFs; a palette index
// (0x010000nn) takes its colour from the selected palette.
//
// Every Select/Set call returns what it replaced, so a caller puts it back.
// SaveDC/RestoreDC keep and restore the whole state (pen, brush, font, text
// and back colour, back mode, fill mode, palette).
class CCanvas {
public:
    virtual ~CCanvas() = default;

    virtual CBrush SelectBrush(const CBrush& brush) = 0;
    CBrush SelectStockBrush(StockBrush which) { return SelectBrush(CBrush::Stock(which)); }
    virtual CPen SelectPen(const CPen& pen) = 0;
    CPen SelectStockPen(StockPen which) { return SelectPen(CPen::Stock(which)); }
    virtual CFontSpec SelectFont(const CFontSpec& font) = 0;
    // Null selects no palette (palette indices then draw black).
    virtual const CPalette* SelectPalette(const CPalette* palette) = 0;
    virtual COLORREF SetTextColor(COLORREF colour) = 0;
    virtual COLORREF SetBkColor(COLORREF colour) = 0;
    virtual BkMode SetBkMode(BkMode mode) = 0;
    virtual PolyFillMode SetPolyFillMode(PolyFillMode mode) = 0;

    virtual CBrush GetBrush() const = 0;
    virtual CPen GetPen() const = 0;
    virtual CFontSpec GetFont() const = 0;
    virtual COLORREF GetTextColor() const = 0;
    virtual BkMode GetBkMode() const = 0;

    // Outlines with the pen and fills with the brush. The pen's one-pixel
    // line runs just inside right and bottom; with the null pen the fill
    // stops one pixel short of right and bottom.
    virtual void Rectangle(int left, int top, int right, int bottom) = 0;
    void Rectangle(const CRect& r) { Rectangle(r.left, r.top, r.right, r.bottom); }
    // Fills with the brush by the fill mode and outlines with the pen; with
    // the null pen the fill covers the pixels inside the outline.
    virtual void Polygon(std::span<const CPoint> points) = 0;
    virtual void MoveTo(int x, int y) = 0;
    // A line with the pen from the current position; the end point itself is
    // not drawn. The end point becomes the current position.
    virtual void LineTo(int x, int y) = 0;
    // A one-pixel frame of r drawn with brush (pen not used).
    virtual void FrameRect(const CRect& r, const CBrush& brush) = 0;
    // Fills r with brush (pen not used).
    virtual void FillRect(const CRect& r, const CBrush& brush) = 0;
    // Combines the area (x, y, w, h) with the selected brush by op.
    virtual void PatBlt(int x, int y, int width, int height, RasterOp op) = 0;
    // Draws text in rect by format (DT_*), in the text colour, over the back
    // colour when the back mode is opaque; DT_VCENTER and DT_BOTTOM act only
    // with DT_SINGLELINE. Unless DT_NOPREFIX is given, "&x" draws x
    // underlined and "&&" one "&". Returns the height of the text drawn. With
    // DT_CALCRECT nothing is drawn: rect is widened or lowered to the text.
    virtual int DrawText(std::string_view text, CRect& rect, unsigned format) = 0;
    int DrawText(std::string_view text, const CRect& rect, unsigned format) {
        CRect r = rect;
        return DrawText(text, r, format);
    }
    virtual CTextMetrics GetTextMetrics() const = 0;
    virtual CSize GetTextExtent(std::string_view text) const = 0;

    // Returns a positive number to give RestoreDC; RestoreDC(-1) restores the
    // last saved state. Each restore drops the states saved after it.
    virtual int SaveDC() = 0;
    virtual bool RestoreDC(int saved) = 0;
};
