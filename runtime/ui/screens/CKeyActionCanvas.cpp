/*
 * Turns each drawing call into a closure that is replayed on the canvas CKelvoNTView::DrawKeyArea
 * supplies. Each drawing method first works out the area to show again, then hands it with the
 * closure to DrawOnView, which loads m_state onto the supplied canvas before running it. Pens,
 * colours and modes therefore live here between calls and not on the view's canvas. Text measures
 * go through Measure instead, which needs no view.
 */
#include "runtime/ui/screens/CKeyActionCanvas.h"

#include <algorithm>

#include <QImage>
#include <QPainter>

#include "drawing/CQtCanvas.h"
#include "runtime/ui/screens/CKelvoNTView.h"

namespace {

// The rectangle between two corners, whichever way round they are given.
CRect ActionCanvasArea(int x1, int y1, int x2, int y2) {
    // Corners (30, 5) and (10, 20) give {10, 5, 30, 20}.
    return {std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)};
}

}  // namespace

CKeyActionCanvas::CKeyActionCanvas(CKelvoNTView& view) : m_view(&view) {}

bool CKeyActionCanvas::DrawOnView(const CRect& area, bool withFont,
                                  const std::function<void(CCanvas&)>& draw) {
    // The QPointer turns null when the view is destroyed, which a handler can cause in the middle
    // of an action and then go on drawing.
    if (m_view.isNull()) {
        return false;
    }
    // The view is told not to select a palette because the one held in m_state is selected here.
    // When another drawing is already running, these selections land on its shared canvas, and
    // DrawKeyArea restores that canvas afterwards.
    return m_view->DrawKeyArea(area, false, [&](CCanvas& canvas) {
        canvas.SelectPalette(m_state.palette);
        canvas.SelectBrush(m_state.brush);
        canvas.SelectPen(m_state.pen);
        if (withFont) {
            canvas.SelectFont(m_state.font);
        }
        canvas.SetTextColor(m_state.textColour);
        canvas.SetBkColor(m_state.bkColour);
        canvas.SetBkMode(m_state.bkMode);
        canvas.SetPolyFillMode(m_state.fillMode);
        draw(canvas);
    });
}

void CKeyActionCanvas::Measure(const std::function<void(CCanvas&)>& measure) const {
    // A painter needs a device to open on; one pixel is enough because only the numbers are kept,
    // and of the state only the font is carried over.
    QImage picture(1, 1, QImage::Format_RGB32);
    QPainter painter(&picture);
    CQtCanvas canvas(painter);
    canvas.SelectFont(m_state.font);
    measure(canvas);
}

void CKeyActionCanvas::Rectangle(int left, int top, int right, int bottom) {
    DrawOnView(ActionCanvasArea(left, top, right, bottom), false,
               [&](CCanvas& canvas) { canvas.Rectangle(left, top, right, bottom); });
}

void CKeyActionCanvas::Polygon(std::span<const CPoint> points) {
    if (points.empty()) {
        return;
    }
    // Starts from the first point rather than from zeros, which would stretch the area to the
    // origin. Points (10, 10), (30, 20) and (20, 40) give {10, 10, 30, 40}.
    CRect area{points.front().x, points.front().y, points.front().x, points.front().y};
    for (const CPoint& p : points) {
        area = {std::min(area.left, p.x), std::min(area.top, p.y), std::max(area.right, p.x),
                std::max(area.bottom, p.y)};
    }
    // The outline's pen reaches past the corners.
    area = area.Deflated(-std::max(1, m_state.pen.width));
    DrawOnView(area, false, [&](CCanvas& canvas) { canvas.Polygon(points); });
}

void CKeyActionCanvas::LineTo(int x, int y) {
    const CPoint from = GetCurrentPosition();
    // The position moves on even when the drawing is then dropped, so a chain of lines stays
    // connected. The start is kept in `from` and replayed, as the supplied canvas does not share
    // this one's position.
    MoveTo(x, y);
    const CRect area = ActionCanvasArea(from.x, from.y, x, y).Deflated(-std::max(1, m_state.pen.width));
    DrawOnView(area, false, [&](CCanvas& canvas) {
        canvas.MoveTo(from.x, from.y);
        canvas.LineTo(x, y);
    });
}

void CKeyActionCanvas::FrameRect(const CRect& r, const CBrush& brush) {
    DrawOnView(r, false, [&](CCanvas& canvas) { canvas.FrameRect(r, brush); });
}

void CKeyActionCanvas::FillRect(const CRect& r, const CBrush& brush) {
    DrawOnView(r, false, [&](CCanvas& canvas) { canvas.FillRect(r, brush); });
}

void CKeyActionCanvas::PatBlt(int x, int y, int width, int height, RasterOp op) {
    DrawOnView(ActionCanvasArea(x, y, x + width, y + height), false,
               [&](CCanvas& canvas) { canvas.PatBlt(x, y, width, height, op); });
}

int CKeyActionCanvas::DrawText(std::string_view text, CRect& rect, unsigned format) {
    int height = 0;
    const auto drawText = [&](CCanvas& canvas) { height = canvas.DrawText(text, rect, format); };
    if ((format & DT_CALCRECT) != 0) {
        Measure(drawText);
        return height;
    }
    // A text drawn without clipping may reach past its rectangle.
    const CRect area =
        (format & DT_NOCLIP) == 0 || m_view.isNull() ? rect : CRect{0, 0, m_view->width(), m_view->height()};
    // A dropped text is still measured, so the caller gets a real height to lay out by instead of
    // 0.
    if (!DrawOnView(area, true, drawText)) {
        Measure(drawText);
    }
    return height;
}

CTextMetrics CKeyActionCanvas::GetTextMetrics() const {
    CTextMetrics metrics;
    Measure([&](CCanvas& canvas) { metrics = canvas.GetTextMetrics(); });
    return metrics;
}

CSize CKeyActionCanvas::GetTextExtent(std::string_view text) const {
    CSize extent;
    Measure([&](CCanvas& canvas) { extent = canvas.GetTextExtent(text); });
    return extent;
}
