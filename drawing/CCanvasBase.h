#pragma once

#include <vector>

#include "drawing/CCanvas.h"

// The state half of a canvas (selected objects, colours, modes, current
// position, saved states), shared by the painting and the recording canvas.
class CCanvasBase : public CCanvas {
public:
    CBrush SelectBrush(const CBrush& brush) override;
    CPen SelectPen(const CPen& pen) override;
    CFontSpec SelectFont(const CFontSpec& font) override;
    const CPalette* SelectPalette(const CPalette* palette) override;
    COLORREF SetTextColor(COLORREF colour) override;
    COLORREF SetBkColor(COLORREF colour) override;
    BkMode SetBkMode(BkMode mode) override;
    PolyFillMode SetPolyFillMode(PolyFillMode mode) override;

    CBrush GetBrush() const override { return m_state.brush; }
    CPen GetPen() const override { return m_state.pen; }
    CFontSpec GetFont() const override { return m_state.font; }
    COLORREF GetTextColor() const override { return m_state.textColour; }
    BkMode GetBkMode() const override { return m_state.bkMode; }
    COLORREF GetBkColor() const { return m_state.bkColour; }
    PolyFillMode GetPolyFillMode() const { return m_state.fillMode; }
    const CPalette* GetPalette() const { return m_state.palette; }
    CPoint GetCurrentPosition() const { return m_position; }

    void MoveTo(int x, int y) override { m_position = {x, y}; }
    int SaveDC() override;
    bool RestoreDC(int saved) override;

    // A colour as RGB through the selected palette.
    COLORREF ResolveColor(COLORREF c) const;

protected:
    // A fresh device context's state: white brush, black pen, the key font,
    // black text on white, opaque, alternate fill, no palette.
    struct State {
        CBrush brush = CBrush::Stock(StockBrush::White);
        CPen pen = CPen::Stock(StockPen::Black);
        CFontSpec font;
        const CPalette* palette = nullptr;
        COLORREF textColour = 0x000000;
        COLORREF bkColour = 0xFFFFFF;
        BkMode bkMode = BkMode::Opaque;
        PolyFillMode fillMode = PolyFillMode::Alternate;
    };

    CCanvasBase();
    // Called after the font changed (selected or restored).
    virtual void OnFontChanged() {}

    State m_state;
    CPoint m_position;

private:
    std::vector<State> m_saved;
};
