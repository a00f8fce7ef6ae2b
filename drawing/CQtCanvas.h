#pragma once

#include <QFont>

#include "drawing/CCanvasBase.h"
#include "drawing/CTextImageCache.h"

class QPainter;

// A canvas that paints with a QPainter (antialiasing off), keeping the pixels
// the key views were designed on:
// - Rectangle with the null pen fills one pixel less right and bottom;
// - LineTo leaves out its end point;
// - DT_VCENTER and DT_BOTTOM act only with DT_SINGLELINE;
// - "&" in a text marks the next character unless DT_NOPREFIX is given.
// The painter must stay alive and active while the canvas is used. Given a
// text image cache, it draws a transparent text that was drawn before in the
// same box, font and colour from there instead of laying it out again.
class CQtCanvas : public CCanvasBase {
public:
    explicit CQtCanvas(QPainter& painter, CTextImageCache* textImages = nullptr);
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
    // Whether a text drawn now lands on whole pixels of an image of scale 1,
    // where a kept image of it gives the same pixels.
    bool DrawsOnWholePixels() const;
    // Draws from the cache, or lays the text out and offers it to the cache.
    int DrawTextFromCache(const QString& text, const QRect& box, int flags);
    void DrawTextImage(const CTextImageCache::CText& text, QPoint boxTopLeft);
    CTextImageCache::CText RenderText(const QString& text, QSize box, int flags, const QColor& colour) const;

    QPainter& m_painter;
    CTextImageCache* m_pTextImages;
    QFont m_font;
};
