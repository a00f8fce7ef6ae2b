#pragma once

#include <QFont>

#include "drawing/CCanvasBase.h"

class QPainter;

// A canvas that paints with a QPainter (antialiasing off), keeping the pixels
// the key views were designed on:
// - Rectangle with the null pen fills one pixel less right and bottom;
// - LineTo leaves out its end point;
// - DT_VCENTER and DT_BOTTOM act only with DT_SINGLELINE;
// - "&" in a text marks the next character unless DT_NOPREFIX is given.
// The painter must stay alive and active while the canvas is used.
class CQtCanvas : public CCanvasBase {
public:
    explicit CQtCanvas(QPainter& painter);
    ~CQtCanvas() override;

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
    void OnFontChanged() override;

    QPainter& m_painter;
    QFont m_font;
};
