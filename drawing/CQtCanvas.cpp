/*
 * Draws the canvas calls through a QPainter, pixel by pixel where Qt's own outlines would cover
 * other pixels than a device context does. Colours pass through ResolveColor at the time of each
 * call, so a palette selected later does not affect what is already drawn. Text goes one of two
 * ways: straight to the painter, or, when a cache was given and the conditions in DrawText hold,
 * as an image rendered once and reused. The painter is borrowed and gets its earlier state back
 * when the canvas is destroyed.
 */
#include "drawing/CQtCanvas.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

#include <QFontMetrics>
#include <QPainter>
#include <QPolygon>

#include "drawing/KeyFont.h"
#include "platform/Cp1252.h"

namespace {

// The system's text as Qt text, with each line break (CR LF, CR or LF) one
// newline.
QString ToQString(std::string_view text) {
    QString s = QString::fromStdString(Cp1252ToUtf8(text));
    // The pairs must go first; replacing single CRs first would turn each CR LF into two newlines.
    s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    s.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return s;
}

// When conflicting bits are set, right wins over centre and bottom over vertical centre. Left and
// top are what remains when no other bit is set.
int ToQtFlags(unsigned format) {
    int flags = 0;
    if ((format & DT_RIGHT) != 0) {
        flags |= Qt::AlignRight;
    } else if ((format & DT_CENTER) != 0) {
        flags |= Qt::AlignHCenter;
    } else {
        flags |= Qt::AlignLeft;
    }
    if ((format & DT_SINGLELINE) != 0) {
        flags |= Qt::TextSingleLine;
        if ((format & DT_BOTTOM) != 0) {
            flags |= Qt::AlignBottom;
        } else if ((format & DT_VCENTER) != 0) {
            flags |= Qt::AlignVCenter;
        } else {
            flags |= Qt::AlignTop;
        }
    } else {
        // Vertical placement needs a single line: several lines start at the top.
        flags |= Qt::AlignTop;
        if ((format & DT_WORDBREAK) != 0) {
            flags |= Qt::TextWordWrap;
        }
    }
    if ((format & DT_EXPANDTABS) != 0) {
        flags |= Qt::TextExpandTabs;
    }
    if ((format & DT_NOPREFIX) == 0) {
        // "&x" underlines x and "&&" draws one "&", as the system's text call does.
        flags |= Qt::TextShowMnemonic;
    }
    return flags;
}

}  // namespace

CQtCanvas::CQtCanvas(QPainter& painter, CTextImageCache* textImages)
    : m_painter(painter), m_pTextImages(textImages) {
    // Paired with the restore in the destructor, so the painter must outlive the canvas and other
    // saves on it must be balanced in between.
    m_painter.save();
    m_painter.setRenderHint(QPainter::Antialiasing, false);
    m_painter.setRenderHint(QPainter::TextAntialiasing, false);
    m_painter.setBrush(Qt::NoBrush);
    m_painter.setPen(Qt::NoPen);
    // Brings the painter in line with the default font that the base constructor stored without a
    // notification.
    OnFontChanged();
}

CQtCanvas::~CQtCanvas() {
    m_painter.restore();
}

void CQtCanvas::OnFontChanged() {
    m_font = MakeQFont(m_state.font);
    m_painter.setFont(m_font);
}

void CQtCanvas::Rectangle(int left, int top, int right, int bottom) {
    if (left > right) {
        std::swap(left, right);
    }
    if (top > bottom) {
        std::swap(top, bottom);
    }
    const bool outlined = m_state.pen.kind == CPen::Kind::Solid;
    if (m_state.brush.kind == CBrush::Kind::Solid) {
        // Without an outline the fill stops one pixel short of right and bottom.
        const QRect fill = outlined ? QRect(left + 1, top + 1, right - left - 2, bottom - top - 2)
                                    : QRect(left, top, right - left - 1, bottom - top - 1);
        // An outlined rectangle two pixels wide or high has no inside, and only its outline is
        // drawn.
        if (fill.isValid()) {
            m_painter.fillRect(fill, ColorRefToQColor(ResolveColor(m_state.brush.colour)));
        }
    }
    if (outlined && right > left && bottom > top) {
        const QColor colour = ColorRefToQColor(ResolveColor(m_state.pen.colour));
        const int w = right - left;
        const int h = bottom - top;
        m_painter.fillRect(QRect(left, top, w, 1), colour);
        m_painter.fillRect(QRect(left, bottom - 1, w, 1), colour);
        m_painter.fillRect(QRect(left, top, 1, h), colour);
        m_painter.fillRect(QRect(right - 1, top, 1, h), colour);
    }
}

void CQtCanvas::Polygon(std::span<const CPoint> points) {
    if (points.size() < 2) {
        return;
    }
    QPolygon polygon;
    for (const CPoint& p : points) {
        polygon << QPoint(p.x, p.y);
    }
    const Qt::FillRule rule = m_state.fillMode == PolyFillMode::Winding ? Qt::WindingFill : Qt::OddEvenFill;
    // The canvas owns the painter's pen and brush: each call sets what it uses.
    if (m_state.brush.kind == CBrush::Kind::Solid) {
        // The fill is drawn without a Qt pen, because the outline comes from LineTo below.
        m_painter.setPen(Qt::NoPen);
        m_painter.setBrush(ColorRefToQColor(ResolveColor(m_state.brush.colour)));
        m_painter.drawPolygon(polygon, rule);
    }
    if (m_state.pen.kind == CPen::Kind::Solid) {
        // The outline is every side drawn as LineTo draws it, closing the figure.
        const CPoint saved = m_position;
        m_position = points.front();
        // The index wraps, so a triangle runs to points 1, 2 and back to 0. Each side leaves out
        // its end point, which the next side draws as its start. LineTo moves the current
        // position, so that is put back afterwards.
        for (size_t i = 1; i <= points.size(); ++i) {
            const CPoint& p = points[i % points.size()];
            LineTo(p.x, p.y);
        }
        m_position = saved;
    }
}

void CQtCanvas::LineTo(int x, int y) {
    const CPoint from = m_position;
    // The position moves even when the pen draws nothing, so a chain of LineTo calls keeps its
    // shape under the null pen.
    m_position = {x, y};
    if (m_state.pen.kind != CPen::Kind::Solid) {
        return;
    }
    const QColor colour = ColorRefToQColor(ResolveColor(m_state.pen.colour));
    if (m_state.pen.width > 1) {
        QPen pen(colour, m_state.pen.width);
        // A flat cap keeps a wide line from reaching past its two ends.
        pen.setCapStyle(Qt::FlatCap);
        m_painter.setPen(pen);
        m_painter.drawLine(from.x, from.y, x, y);
        return;
    }
    // Bresenham from the start point, leaving out the end point.
    int cx = from.x;
    int cy = from.y;
    const int dx = std::abs(x - cx);
    const int dy = -std::abs(y - cy);
    const int sx = cx < x ? 1 : -1;
    const int sy = cy < y ? 1 : -1;
    int err = dx + dy;
    if (dx == 0 && dy == 0) {
        return;
    }
    if (dy == 0) {
        // Going left from 10 to 4, the rectangle starts at 5 and is 6 wide: pixels 5 to 10, with
        // the end point 4 left out.
        m_painter.fillRect(QRect(sx > 0 ? cx : x + 1, cy, dx, 1), colour);
        return;
    }
    if (dx == 0) {
        // dy holds the negated height, hence -dy as the length.
        m_painter.fillRect(QRect(cx, sy > 0 ? cy : y + 1, 1, -dy), colour);
        return;
    }
    m_painter.setPen(QPen(colour, 1));
    // From (0,0) to (4,2), dx is 4, dy is -2 and err starts at 2; the points drawn are (0,0),
    // (1,1), (2,1) and (3,2).
    while (cx != x || cy != y) {
        m_painter.drawPoint(cx, cy);
        const int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            cx += sx;
        }
        if (e2 <= dx) {
            err += dx;
            cy += sy;
        }
    }
}

void CQtCanvas::FrameRect(const CRect& r, const CBrush& brush) {
    if (brush.kind != CBrush::Kind::Solid || r.IsEmpty()) {
        return;
    }
    const QColor colour = ColorRefToQColor(ResolveColor(brush.colour));
    m_painter.fillRect(QRect(r.left, r.top, r.Width(), 1), colour);
    m_painter.fillRect(QRect(r.left, r.bottom - 1, r.Width(), 1), colour);
    m_painter.fillRect(QRect(r.left, r.top, 1, r.Height()), colour);
    m_painter.fillRect(QRect(r.right - 1, r.top, 1, r.Height()), colour);
}

void CQtCanvas::FillRect(const CRect& r, const CBrush& brush) {
    if (brush.kind != CBrush::Kind::Solid || r.IsEmpty()) {
        return;
    }
    m_painter.fillRect(QRect(r.left, r.top, r.Width(), r.Height()),
                       ColorRefToQColor(ResolveColor(brush.colour)));
}

void CQtCanvas::PatBlt(int x, int y, int width, int height, RasterOp op) {
    QRect area(x, y, width, height);
    // A negative width or height describes an area that extends left or up from the given point.
    area = area.normalized();
    if (area.isEmpty()) {
        return;
    }
    const QColor brush = ColorRefToQColor(ResolveColor(m_state.brush.colour));
    const bool solid = m_state.brush.kind == CBrush::Kind::Solid;
    // The composition mode set below must not leak into later drawing calls.
    m_painter.save();
    switch (op) {
        case RasterOp::PatCopy:
            if (solid) {
                m_painter.fillRect(area, brush);
            }
            break;
        case RasterOp::PatInvert:
            if (solid) {
                // XOR is its own inverse: the same call with the same brush a second time brings
                // the old pixels back.
                m_painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
                m_painter.fillRect(area, brush);
            }
            break;
        case RasterOp::DstInvert:
            m_painter.setCompositionMode(QPainter::RasterOp_NotDestination);
            // This mode inverts the destination and ignores the source, so the black here has no
            // effect on the result.
            m_painter.fillRect(area, Qt::black);
            break;
        case RasterOp::Blackness:
            m_painter.fillRect(area, Qt::black);
            break;
        case RasterOp::Whiteness:
            m_painter.fillRect(area, Qt::white);
            break;
    }
    m_painter.restore();
}

int CQtCanvas::DrawText(std::string_view text, CRect& rect, unsigned format) {
    const QString s = ToQString(text);
    const int flags = ToQtFlags(format);
    const QRect box(rect.left, rect.top, rect.Width(), rect.Height());
    if ((format & DT_CALCRECT) != 0) {
        // Measured from the top in a box of almost unlimited height, so that neither the caller's
        // height nor a bottom or centre alignment affects the result.
        const QRect needed =
            QFontMetrics(m_font).boundingRect(QRect(box.left(), box.top(), box.width(), 1 << 20),
                                              (flags & ~Qt::AlignVertical_Mask) | Qt::AlignTop, s);
        // Wrapped text keeps the caller's width, as that is what it wraps to, and only the bottom
        // moves. Otherwise the right edge is set from the measured width.
        if ((format & DT_WORDBREAK) == 0 || (format & DT_SINGLELINE) != 0) {
            rect.right = rect.left + needed.width();
        }
        rect.bottom = rect.top + (s.isEmpty() ? 0 : needed.height());
        return rect.bottom - rect.top;
    }
    if (s.isEmpty()) {
        return 0;
    }
    // A cached image holds only the glyph pixels inside the box. It can therefore stand in for
    // direct drawing only when text is clipped to the box and no back colour is painted behind it.
    if (m_pTextImages != nullptr && (format & DT_NOCLIP) == 0 && m_state.bkMode == BkMode::Transparent &&
        DrawsOnWholePixels()) {
        return DrawTextFromCache(s, box, flags);
    }
    const QRect bounds = QFontMetrics(m_font).boundingRect(box, flags, s);
    m_painter.save();
    if ((format & DT_NOCLIP) == 0) {
        // Intersecting keeps a clip the caller has already set on the painter. The Qt call below
        // is told not to clip, so this is the only clip added, and the returned height is still
        // that of the unclipped text.
        m_painter.setClipRect(box, Qt::IntersectClip);
    }
    if (m_state.bkMode == BkMode::Opaque) {
        m_painter.fillRect(bounds, ColorRefToQColor(ResolveColor(m_state.bkColour)));
    }
    m_painter.setPen(ColorRefToQColor(ResolveColor(m_state.textColour)));
    m_painter.drawText(box, flags | Qt::TextDontClip, s);
    m_painter.restore();
    return bounds.height();
}

// Tells whether an image pixel lands exactly on a device pixel. Only no transform or a pure shift
// by whole pixels qualifies: a shift of 7 passes, while 7.5, scaling or rotation does not.
bool CQtCanvas::DrawsOnWholePixels() const {
    const QPaintDevice* device = m_painter.device();
    if (device == nullptr || device->devicePixelRatio() != 1.0 ||
        m_painter.renderHints().testFlag(QPainter::TextAntialiasing)) {
        return false;
    }
    const QTransform& transform = m_painter.worldTransform();
    return transform.type() <= QTransform::TxTranslate && transform.dx() == std::floor(transform.dx()) &&
           transform.dy() == std::floor(transform.dy());
}

int CQtCanvas::DrawTextFromCache(const QString& text, const QRect& box, int flags) {
    const QColor colour = ColorRefToQColor(ResolveColor(m_state.textColour));
    // The key holds the box's size but not its position, so equal texts in different places share
    // one image. The colour is the resolved one, so a palette change leads to a different key.
    CTextImageCache::CKey key{text, box.width(), box.height(), flags, m_state.font, colour.rgba()};
    if (const CTextImageCache::CText* kept = m_pTextImages->Find(key)) {
        DrawTextImage(*kept, box.topLeft());
        return kept->height;
    }
    CTextImageCache::CText rendered = RenderText(text, box.size(), flags, colour);
    DrawTextImage(rendered, box.topLeft());
    // Read before the move below gives the text away to the cache.
    const int height = rendered.height;
    m_pTextImages->Add(std::move(key), std::move(rendered));
    return height;
}

void CQtCanvas::DrawTextImage(const CTextImageCache::CText& text, QPoint boxTopLeft) {
    // A null image stands for text that set no pixel in the box; it is cached like any other, so
    // it is not rendered again.
    if (!text.image.isNull()) {
        m_painter.drawImage(boxTopLeft + text.offset, text.image);
    }
}

CTextImageCache::CText CQtCanvas::RenderText(const QString& text, QSize box, int flags,
                                             const QColor& colour) const {
    // Drawn as DrawText draws it, into the box alone (the box is its clip),
    // then cut to the pixels it set.
    CTextImageCache::CText kept;
    const QRect local(QPoint(0, 0), box);
    // Measured before the empty-box return, so the caller gets the text's height even if nothing
    // can be drawn.
    kept.height = QFontMetrics(m_font).boundingRect(local, flags, text).height();
    if (local.isEmpty()) {
        return kept;
    }
    QImage image(box, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        // The inner block ends the painter before the pixels are read. Hints and font are copied
        // from the canvas so that the image matches direct drawing.
        QPainter painter(&image);
        painter.setRenderHints(m_painter.renderHints());
        painter.setFont(m_font);
        painter.setPen(colour);
        painter.drawText(local, flags | Qt::TextDontClip, text);
    }
    // The bounds start inverted, so right stays below left if no pixel is set. Pixels in columns 3
    // to 9 and rows 2 to 6 give the offset (3,2) and an image of 7 by 5.
    int left = box.width();
    int right = -1;
    int top = box.height();
    int bottom = -1;
    for (int y = 0; y < box.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < box.width(); ++x) {
            if (qAlpha(line[x]) != 0) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = y;
            }
        }
    }
    if (right >= left) {
        kept.offset = QPoint(left, top);
        kept.image = image.copy(left, top, right - left + 1, bottom - top + 1);
    }
    return kept;
}

CTextMetrics CQtCanvas::GetTextMetrics() const {
    const QFontMetrics m(m_font);
    // pixelSize() is -1 for a font sized in points; the full height then stands in and the fourth
    // value becomes 0. A height of 19 at pixel size 16 gives 3.
    const int em = m_font.pixelSize() > 0 ? m_font.pixelSize() : m.height();
    return {m.height(),           m.ascent(),  m.descent(), std::max(0, m.height() - em),
            m.averageCharWidth(), m.maxWidth()};
}

CSize CQtCanvas::GetTextExtent(std::string_view text) const {
    const QFontMetrics m(m_font);
    // Measured as plain text: unlike DrawText without DT_NOPREFIX, an "&" counts as a character,
    // and the height is that of a single line whatever the text.
    return {m.horizontalAdvance(ToQString(text)), m.height()};
}
