#pragma once

#include <functional>

#include <QPointer>

#include "drawing/CCanvasBase.h"

class CKelvoNTView;

// The canvas a screen view hands to a key action (a press, release or move
// that the key handlers act on). It holds no painter: each drawing call
// draws at once through the view (CKelvoNTView::DrawKeyArea) with this
// canvas's state and has its area shown again. So whatever a handler does
// between two drawings (hide or change the screen its key is on, run a
// modal dialog whose event loop repaints the view) never finds a painter
// open on the view's picture. While the view has no picture (hidden), or
// once it is gone, the drawings are dropped: the keys keep their states and
// show them when the view draws its picture again. Text measures need no
// picture.
class CKeyActionCanvas final : public CCanvasBase {
public:
    explicit CKeyActionCanvas(CKelvoNTView& view);

    void Rectangle(int left, int top, int right, int bottom) override;
    using CCanvas::Rectangle;
    void Polygon(std::span<const CPoint> points) override;
    void LineTo(int x, int y) override;
    void FrameRect(const CRect& r, const CBrush& brush) override;
    void FillRect(const CRect& r, const CBrush& brush) override;
    void PatBlt(int x, int y, int width, int height, RasterOp op) override;
    int DrawText(std::string_view text, CRect& rect, unsigned format) override;
    using CCanvas::DrawText;
    CTextMetrics GetTextMetrics() const override;
    CSize GetTextExtent(std::string_view text) const override;

private:
    // Draws on the view's picture within `area` with this canvas's state
    // (its font only when `withFont`); false when nothing was drawn.
    bool DrawOnView(const CRect& area, bool withFont, const std::function<void(CCanvas&)>& draw);
    // Runs `measure` on a canvas of a picture of its own with this canvas's
    // font.
    void Measure(const std::function<void(CCanvas&)>& measure) const;

    QPointer<CKelvoNTView> m_view;
};
