#pragma once

#include <string>
#include <vector>

#include "drawing/CCanvasBase.h"

// A canvas that draws nothing and logs every call, with the state each
// drawing call found, so tests check what a key view drew and with what.
// Text measures are fixed: every character is 8 pixels wide and a line 16
// pixels high.
class CRecordingCanvas : public CCanvasBase {
public:
    struct Call {
        std::string op;         // the call's name, e.g. "Rectangle"
        std::vector<int> args;  // its numbers (points as x, y pairs)
        std::string text;       // DrawText's text
        unsigned format = 0;    // DrawText's flags, PatBlt's raster op
        CBrush brush;           // the brush (FrameRect/FillRect: the given one)
        CPen pen;
        COLORREF textColour = 0;
        BkMode bkMode = BkMode::Opaque;
        PolyFillMode fillMode = PolyFillMode::Alternate;
        CFontSpec font;

        // The call as one line, e.g. "Rectangle(0,0,80,40)".
        std::string ToString() const;
    };

    static constexpr int kCharWidth = 8;
    static constexpr int kLineHeight = 16;

    void Rectangle(int left, int top, int right, int bottom) override;
    using CCanvas::Rectangle;
    void Polygon(std::span<const CPoint> points) override;
    void MoveTo(int x, int y) override;
    void LineTo(int x, int y) override;
    void FrameRect(const CRect& r, const CBrush& brush) override;
    void FillRect(const CRect& r, const CBrush& brush) override;
    void PatBlt(int x, int y, int width, int height, RasterOp op) override;
    int DrawText(std::string_view text, CRect& rect, unsigned format) override;
    using CCanvas::DrawText;
    CTextMetrics GetTextMetrics() const override;
    CSize GetTextExtent(std::string_view text) const override;

    CBrush SelectBrush(const CBrush& brush) override;
    CPen SelectPen(const CPen& pen) override;
    CFontSpec SelectFont(const CFontSpec& font) override;
    const CPalette* SelectPalette(const CPalette* palette) override;
    COLORREF SetTextColor(COLORREF colour) override;
    COLORREF SetBkColor(COLORREF colour) override;
    BkMode SetBkMode(BkMode mode) override;
    PolyFillMode SetPolyFillMode(PolyFillMode mode) override;
    int SaveDC() override;
    bool RestoreDC(int saved) override;

    const std::vector<Call>& Calls() const { return m_calls; }
    // The drawing calls only (no Select/Set/Save/Restore), in order.
    std::vector<Call> DrawingCalls() const;
    // The calls named op, in order.
    std::vector<Call> CallsNamed(const std::string& op) const;
    // Every call's ToString, one per line.
    std::string Log() const;
    void Clear() { m_calls.clear(); }

private:
    Call& Record(std::string op, std::vector<int> args);

    std::vector<Call> m_calls;
};
