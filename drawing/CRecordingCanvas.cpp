/*
 * Turns canvas calls into log entries instead of pixels. Select, Set, Save and Restore calls go to
 * CCanvasBase first and are recorded after it, so an entry carries the state the call left behind.
 * Drawing calls leave the brush, pen, font and colours alone; Record copies these from m_state
 * into the new entry. DrawingCalls, CallsNamed and Log then read the one list m_calls, which keeps
 * the order of the calls.
 */
#include "drawing/CRecordingCanvas.h"

#include <algorithm>
#include <cstdio>
#include <utility>

namespace {

// The names must match the strings given to Record; a drawing call missing here would still be
// logged but left out of DrawingCalls. MoveTo counts as drawing because a LineTo entry holds only
// its end point.
bool IsDrawingOp(const std::string& op) {
    return op == "Rectangle" || op == "Polygon" || op == "LineTo" || op == "FrameRect" || op == "FillRect" ||
           op == "PatBlt" || op == "DrawText" || op == "MoveTo";
}

}  // namespace

std::string CRecordingCanvas::Call::ToString() const {
    std::string line = op + "(";
    for (size_t i = 0; i < args.size(); ++i) {
        if (i > 0) {
            line += ",";
        }
        line += std::to_string(args[i]);
    }
    // Flags print in hex: DT_CENTER, DT_VCENTER and DT_SINGLELINE together give 0x25, so the line
    // ends in "A",0x25). PatBlt keeps its raster op in format too, but it is not printed.
    if (op == "DrawText") {
        char flags[16];
        std::snprintf(flags, sizeof flags, "0x%X", format);
        line += ",\"" + text + "\"," + flags;
    }
    return line + ")";
}

// The returned reference lets the caller fill in what only its own call has, such as text or
// format. Use it before the next Record, since push_back may move the entries.
CRecordingCanvas::Call& CRecordingCanvas::Record(std::string op, std::vector<int> args) {
    Call call;
    call.op = std::move(op);
    call.args = std::move(args);
    // Copied by value, so a later select does not change what earlier entries show.
    call.brush = m_state.brush;
    call.pen = m_state.pen;
    call.textColour = m_state.textColour;
    call.bkMode = m_state.bkMode;
    call.fillMode = m_state.fillMode;
    call.font = m_state.font;
    m_calls.push_back(std::move(call));
    return m_calls.back();
}

void CRecordingCanvas::Rectangle(int left, int top, int right, int bottom) {
    Record("Rectangle", {left, top, right, bottom});
}

// Points (1,2) and (3,4) are logged as 1,2,3,4; an empty span gives an entry without numbers.
void CRecordingCanvas::Polygon(std::span<const CPoint> points) {
    std::vector<int> args;
    for (const CPoint& p : points) {
        args.push_back(p.x);
        args.push_back(p.y);
    }
    Record("Polygon", std::move(args));
}

void CRecordingCanvas::MoveTo(int x, int y) {
    CCanvasBase::MoveTo(x, y);
    Record("MoveTo", {x, y});
}

void CRecordingCanvas::LineTo(int x, int y) {
    Record("LineTo", {x, y});
    // The next LineTo starts where this one ended.
    m_position = {x, y};
}

void CRecordingCanvas::FrameRect(const CRect& r, const CBrush& brush) {
    // The given brush replaces the selected one in this entry only; m_state keeps the selected
    // brush for later calls.
    Record("FrameRect", {r.left, r.top, r.right, r.bottom}).brush = brush;
}

void CRecordingCanvas::FillRect(const CRect& r, const CBrush& brush) {
    Record("FillRect", {r.left, r.top, r.right, r.bottom}).brush = brush;
}

void CRecordingCanvas::PatBlt(int x, int y, int width, int height, RasterOp op) {
    Record("PatBlt", {x, y, width, height}).format = static_cast<unsigned>(op);
}

int CRecordingCanvas::DrawText(std::string_view text, CRect& rect, unsigned format) {
    // The logged box is the one passed in, taken before DT_CALCRECT changes rect below.
    Call& call = Record("DrawText", {rect.left, rect.top, rect.right, rect.bottom});
    call.text = std::string(text);
    call.format = format;
    int lines = 1;
    // Only line feeds start a new line, as no word breaking is done: "A\nB" is 32 pixels high, or
    // 16 with DT_SINGLELINE.
    if ((format & DT_SINGLELINE) == 0) {
        lines += static_cast<int>(std::count(text.begin(), text.end(), '\n'));
    }
    const int height = text.empty() ? 0 : lines * kLineHeight;
    if ((format & DT_CALCRECT) != 0) {
        // Left and top stay put: "AB" at left 10 gives right 26.
        rect.right = rect.left + GetTextExtent(text).cx;
        rect.bottom = rect.top + height;
    }
    return height;
}

CTextMetrics CRecordingCanvas::GetTextMetrics() const {
    return {kLineHeight, kLineHeight - 3, 3, 0, kCharWidth, kCharWidth};
}

// An empty text is still one line high here, while DrawText returns 0 for it.
CSize CRecordingCanvas::GetTextExtent(std::string_view text) const {
    return {static_cast<int>(text.size()) * kCharWidth, kLineHeight};
}

CBrush CRecordingCanvas::SelectBrush(const CBrush& brush) {
    CBrush old = CCanvasBase::SelectBrush(brush);
    // No numbers are logged, so Log shows just "SelectBrush()"; the brush itself is in the entry's
    // brush field. SelectPen and SelectFont work the same way.
    Record("SelectBrush", {});
    return old;
}

CPen CRecordingCanvas::SelectPen(const CPen& pen) {
    CPen old = CCanvasBase::SelectPen(pen);
    Record("SelectPen", {});
    return old;
}

CFontSpec CRecordingCanvas::SelectFont(const CFontSpec& font) {
    CFontSpec old = CCanvasBase::SelectFont(font);
    Record("SelectFont", {});
    return old;
}

COLORREF CRecordingCanvas::SetTextColor(COLORREF colour) {
    const COLORREF old = CCanvasBase::SetTextColor(colour);
    Record("SetTextColor", {static_cast<int>(colour)});
    return old;
}

const CPalette* CRecordingCanvas::SelectPalette(const CPalette* palette) {
    const CPalette* old = CCanvasBase::SelectPalette(palette);
    // Tells whether a palette was given, not which one.
    Record("SelectPalette", {palette != nullptr ? 1 : 0});
    return old;
}

COLORREF CRecordingCanvas::SetBkColor(COLORREF colour) {
    const COLORREF old = CCanvasBase::SetBkColor(colour);
    Record("SetBkColor", {static_cast<int>(colour)});
    return old;
}

PolyFillMode CRecordingCanvas::SetPolyFillMode(PolyFillMode mode) {
    const PolyFillMode old = CCanvasBase::SetPolyFillMode(mode);
    Record("SetPolyFillMode", {static_cast<int>(mode)});
    return old;
}

BkMode CRecordingCanvas::SetBkMode(BkMode mode) {
    const BkMode old = CCanvasBase::SetBkMode(mode);
    Record("SetBkMode", {static_cast<int>(mode)});
    return old;
}

int CRecordingCanvas::SaveDC() {
    const int saved = CCanvasBase::SaveDC();
    Record("SaveDC", {saved});
    return saved;
}

bool CRecordingCanvas::RestoreDC(int saved) {
    const bool restored = CCanvasBase::RestoreDC(saved);
    // Logs the number asked for even when the restore fails; only the return value tells.
    Record("RestoreDC", {saved});
    return restored;
}

std::vector<CRecordingCanvas::Call> CRecordingCanvas::DrawingCalls() const {
    std::vector<Call> calls;
    std::copy_if(m_calls.begin(), m_calls.end(), std::back_inserter(calls),
                 [](const Call& c) { return IsDrawingOp(c.op); });
    return calls;
}

std::vector<CRecordingCanvas::Call> CRecordingCanvas::CallsNamed(const std::string& op) const {
    std::vector<Call> calls;
    std::copy_if(m_calls.begin(), m_calls.end(), std::back_inserter(calls),
                 [&](const Call& c) { return c.op == op; });
    return calls;
}

std::string CRecordingCanvas::Log() const {
    std::string log;
    for (const Call& c : m_calls) {
        log += c.ToString() + "\n";
    }
    return log;
}
