/*
 * Draws a key of a screen and turns pointer events and state changes into its look. Setup prepares
 * colours and geometry and marks the key ready; until then Draw and the slider painting return at
 * once. A button goes from Paint through Draw to border, bevel and face and then its bands, while
 * a slider paints a track and a thumb. Changes from outside reach the screen through DrawOnView
 * or, for single bands, through a draw scheduled with the view. Every draw of a button also
 * restarts its flash to suit the state shown.
 */
#include "runtime/ui/keys/CScreenKey.h"

#include <algorithm>

#include "drawing/CCanvas.h"
#include "drawing/ScreenPalette.h"
#include "model/CData.h"
#include "model/keys/CKelvoKey.h"
#include "runtime/ui/keys/CKeySurface.h"

namespace {

// The colour of the frame line drawn inside a key's border.
constexpr COLORREF kFrameLineColour = 0xC0C0C0;

int ClampBands(int bands) {
    return std::clamp(bands, CScreenKey::kMinBands, CScreenKey::kMaxBands);
}

// On a border of the line's own colour the line would not show, so white takes its place there.
CPen FrameLinePen(COLORREF borderColour) {
    return borderColour == kFrameLineColour ? CPen::Stock(StockPen::White) : CPen::Solid(0, kFrameLineColour);
}

}  // namespace

CScreenKey::CScreenKey(CKelvoKey& key, CKeyDocument* document)
    : m_pDocument(document),
      m_pFunction(std::move(key.m_pFunction)),
      m_strName(key.m_strComment),
      m_nOrientation(key.m_nStyle),
      m_nX(key.m_nX),
      m_nY(key.m_nY),
      m_nWidth(key.m_nWidth),
      m_nHeight(key.m_nHeight),
      m_nBands(ClampBands(key.m_nLines)) {
    m_nFunctionType = m_pFunction ? m_pFunction->FunctionTypeId() : 0;
    // A key without a function, or with function type 0, becomes a no-feedback key whatever its
    // own action says, so a press does not put it down.
    m_nKind = m_nFunctionType != 0 ? key.m_nAction : KindNoFeedback;
    m_up.SetFrom(key.m_offLook);
    m_down.SetFrom(key.m_onLook);
}

CScreenKey::~CScreenKey() {
    // The flash timer holds this key as a plain number, and the view may still have a band draw
    // noted for it; both have to end before the key does.
    m_flash.SetForced(0);
    m_flash.Stop();
    if (m_nPendingBands != 0) {
        if (CKeySurface* view = GetView()) {
            view->CancelBandDraw(*this);
        }
    }
}

int CScreenKey::Setup(int initialValue, QWidget* parentView) {
    static_cast<void>(parentView);
    // The kinds from KindNoFeedback to KindMomentary are taken as one run of buttons, here and in
    // the other places with this test. Any other kind but the slider leaves the key not ready, and
    // so unpainted.
    if (m_nKind >= KindNoFeedback && m_nKind <= KindMomentary) {
        PrepareBevelLooks();
    } else if (m_nKind == KindSlider) {
        SetupSlider(initialValue);
    } else {
        m_nReady = 0;
    }
    return m_nReady;
}

void CScreenKey::PrepareBevelLooks() {
    m_up.PrepareColors();
    m_down.PrepareColors();
    ComputeBevelGeometry();
    m_nReady = 1;
}

void CScreenKey::PrepareLookColours() {
    if (m_nKind >= KindNoFeedback && m_nKind <= KindMomentary) {
        PrepareBevelLooks();
    }
}

// Each polygon is an L of six points, out along one edge and back along the other. For a base face
// of 4,4 to 96,46 and bevel 3, l and t are 4, r1 is 95 and b1 is 45. The up look's light part then
// runs 1,48 to 1,1 to 98,1 and back by 95,4 and 4,4 to 4,45, which is the left and top side; the
// dark part takes the bottom and right side.
void CScreenKey::ComputeBevelGeometry() {
    for (CKeyLook* look : {&m_up, &m_down}) {
        const int a = look->bevelWidth;
        const CRect f = KeyRect().Deflated(look->borderWidth + a);
        const int l = f.left;
        const int t = f.top;
        const int r1 = f.right - 1;
        const int b1 = f.bottom - 1;
        look->face = f;
        look->light = {{{l - a, b1 + a}, {l - a, t - a}, {r1 + a, t - a}, {r1, t}, {l, t}, {l, b1}}};
        look->dark = {{{l - a, b1 + a}, {r1 + a, b1 + a}, {r1 + a, t - a}, {r1, t}, {r1, b1}, {l, b1}}};
        if (look != &m_down) {
            continue;
        }
        // The down look's face sinks by c pixels, under two shadow bands.
        const int c = std::min(a, 4);
        // With bevel 3, c is 3 and the face of 4,4 to 96,46 becomes 7,7 to 98,48. A bevel wider
        // than 4 still sinks the face by only 4.
        look->face = {l + c, t + c, r1 + c, b1 + c};
        // Both shadows are c wide and follow the left and top: with the same numbers the outer one
        // spans x 1 to 4 and the inner one x 4 to 7.
        m_outerShadow = {{{l - a, b1 + a},
                          {l - a, t - a},
                          {r1 + a, t - a},
                          {r1 + a, t - a + c},
                          {l - a + c, t - a + c},
                          {l - a + c, b1 + a}}};
        m_innerShadow = {{{l - a + 2 * c, b1 + a},
                          {l - a + 2 * c, t - a + 2 * c},
                          {r1 + a, t - a + 2 * c},
                          {r1 + a, t - a + c},
                          {l - a + c, t - a + c},
                          {l - a + c, b1 + a}}};
        // The part of the bevel left inside the shadows. With a bevel of 4 or less, c equals the
        // bevel and both edges coincide, so there is nothing to fill; with a bevel of 6 a strip 6
        // - 4 = 2 pixels wide remains.
        look->light = {{{l - a + 2 * c, b1 + a},
                        {l - a + 2 * c, t - a + 2 * c},
                        {r1 + a, t - a + 2 * c},
                        {r1 + c, t + c},
                        {l + c, t + c},
                        {l + c, b1 + c}}};
        look->dark = {{{l - a + 2 * c - 1, b1 + a},
                       {r1 + a, b1 + a},
                       {r1 + a, t - a + 2 * c - 1},
                       {r1 + c - 1, t + c - 1},
                       {r1 + c - 1, b1 + c - 1},
                       {l + c - 1, b1 + c - 1}}};
    }
    m_track.ClearThumb();
}

void CScreenKey::Paint(CCanvas* canvas) {
    if (m_nKind == KindSlider) {
        PaintSlider(canvas);
    } else {
        Draw(canvas);
    }
}

void CScreenKey::Draw(CCanvas* canvas) {
    if (m_nReady == 0 || canvas == nullptr) {
        return;
    }
    if (m_nDown == 0 || m_nDown == 1) {
        CKeyLook& look = m_nDown == 0 ? m_up : m_down;
        DrawLookBody(*canvas, look, m_nDown == 1);
        // From the last band to the first, so the caption in band 1 is drawn after the status
        // lines.
        for (int band = m_nBands; band >= 1; --band) {
            DrawCaption(band, &look, canvas);
        }
    }
    // DrawLookBody leaves its own pen and brush selected, so the canvas goes back to stock tools
    // here. The flash comes last because the state that decides it may have changed.
    canvas->SelectStockPen(StockPen::Black);
    canvas->SelectStockBrush(StockBrush::White);
    RefreshFlash();
}

// Paints from the outside in, each layer over the one before: the border as a full rectangle, the
// frame line, the bevel, then the face. ComputeBevelGeometry must have run for the current widths,
// as the polygons and the face come ready made from it.
void CScreenKey::DrawLookBody(CCanvas& canvas, const CKeyLook& look, bool sunk) {
    const int a = look.bevelWidth;
    const int w = look.borderWidth;
    // The base face, before the down look sinks it.
    const CRect base = KeyRect().Deflated(w + a);
    const int l = base.left;
    const int t = base.top;
    const int r1 = base.right - 1;
    const int b1 = base.bottom - 1;
    const CBrush face = CBrush::Solid(look.faceColour);
    const CBrush border = CBrush::Solid(look.borderColour);
    const CBrush highlight = CBrush::Solid(look.highlight);
    const CBrush black = CBrush::Stock(StockBrush::Black);

    canvas.SetPolyFillMode(PolyFillMode::Winding);
    canvas.SelectStockPen(StockPen::Null);
    if (w > 0) {
        canvas.SelectBrush(border);
        canvas.Rectangle(KeyRect());
    }
    // The line needs a border of at least two pixels, as it runs partly one pixel outside the
    // bevel. Its bottom and right sides take the frame colour, its top and left sides black.
    if (w > 1) {
        canvas.SelectPen(FrameLinePen(look.borderColour));
        canvas.MoveTo(l - a, b1 + a);
        canvas.LineTo(r1 + a, b1 + a);
        canvas.LineTo(r1 + a, t - a - 1);
        canvas.SelectStockPen(StockPen::Black);
        canvas.LineTo(l - a - 1, t - a - 1);
        canvas.LineTo(l - a - 1, b1 + a + 1);
    }
    canvas.SelectStockPen(StockPen::Null);
    if (a > 0) {
        if (!sunk) {
            canvas.SelectBrush(highlight);
            canvas.Polygon(look.light);
            canvas.SelectBrush(black);
            canvas.Polygon(look.dark);
        } else {
            // This has to be the same limit as in ComputeBevelGeometry, or the line below would
            // not fit the shadow bands computed there.
            const int c = std::min(a, 4);
            canvas.SelectBrush(black);
            canvas.Polygon(m_outerShadow);
            canvas.SelectBrush(highlight);
            canvas.Polygon(m_innerShadow);
            canvas.Polygon(look.light);
            canvas.SelectBrush(black);
            canvas.Polygon(look.dark);
            canvas.SelectStockPen(StockPen::Black);
            canvas.MoveTo(l - a + c, b1 + a - 1);
            canvas.LineTo(r1 + a - 1, b1 + a - 1);
            canvas.LineTo(r1 + a - 1, t - a + c - 1);
        }
    }
    canvas.SelectStockPen(StockPen::Null);
    canvas.SelectBrush(face);
    canvas.Rectangle(look.face);
}

CRect CScreenKey::BandRect(int band, const CKeyLook& look) const {
    const CRect& f = look.face;
    // The division drops the remainder, so leftover rows lie below the last band: a face 40 high
    // with 3 bands gives 13 to each, and band 2 covers top + 14 to top + 25, one pixel in from its
    // edges. m_nBands must not be 0 here; the constructor and SetAttribute both clamp it.
    const int h = (f.bottom - f.top) / m_nBands;
    return {f.left + 1, f.top + (band - 1) * h + 1, f.right - 1, f.top + band * h - 1};
}

void CScreenKey::DrawCaption(int band, CKeyLook* look, CCanvas* canvas) {
    if (band < 1 || band > m_nBands || look == nullptr || canvas == nullptr) {
        return;
    }
    const CRect rect = BandRect(band, *look);
    if (band == 1) {
        DrawCaptionText(rect, look, *canvas);
        return;
    }
    DrawStatusBand(band - 1, rect, *look, *canvas);
}

void CScreenKey::DrawStatusBand(int n, const CRect& band, const CKeyLook& look, CCanvas& canvas) {
    CKeyStatusLine& line = m_lines.at(static_cast<size_t>(n));
    if (line.text.empty()) {
        // An empty line takes the look's colours, and keeps them.
        line.textColour = look.textColour;
        line.backColour = look.faceColour;
    }
    line.Draw(canvas, band);
}

void CScreenKey::DrawCaptionText(const CRect& band, CKeyLook* look, CCanvas& canvas) {
    const CPen oldPen = canvas.SelectStockPen(StockPen::Null);
    const CBrush oldBrush = canvas.SelectBrush(CBrush::Solid(look->faceColour));
    // Filled even for an empty caption, since this is what wipes the earlier text.
    canvas.Rectangle(band);
    const COLORREF oldText = canvas.GetTextColor();
    const BkMode oldMode = canvas.GetBkMode();
    if (!look->caption.empty()) {
        canvas.SetTextColor(look->textColour);
        canvas.SetBkMode(BkMode::Transparent);
        canvas.DrawText(look->caption, band, DT_CENTER | DT_VCENTER | DT_WORDBREAK);
    }
    canvas.SelectPen(oldPen);
    canvas.SelectBrush(oldBrush);
    canvas.SetTextColor(oldText);
    canvas.SetBkMode(oldMode);
}

int CScreenKey::HitTest(int x, int y) const {
    // The edges do not count: a key at x 10 with width 50 is hit from 11 to 59.
    return m_nShown != 0 && x > m_nX && x < m_nX + m_nWidth && y > m_nY && y < m_nY + m_nHeight ? 1 : 0;
}

int CScreenKey::OnPointer(int event, CCanvas* canvas, const QPoint* point) {
    if (m_nKind >= KindNoFeedback && m_nKind <= KindMomentary) {
        return OnButtonPointer(event, canvas, point);
    }
    if (m_nKind == KindSlider) {
        return OnSliderPointer(event, canvas, point);
    }
    return 1;
}

// Returns 1 when the look changed, 0 for a press or release of a no-feedback key and -1 otherwise.
// A latching key takes two clicks for a full round: the press puts it down (1), the release
// latches it (-1), the next press does nothing (-1) and the release after that lets it up (1).
int CScreenKey::OnButtonPointer(int event, CCanvas* canvas, const QPoint* point) {
    int result = -1;
    switch (event) {
        case PointerPress:
            if (m_nKind == KindNoFeedback) {
                result = 0;
            } else if (m_nKind == KindMomentary || (m_nDown == 0 && m_nLatched == 0)) {
                m_nDown = 1;
                result = 1;
            }
            break;
        case PointerRelease:
            if (m_nKind == KindNoFeedback) {
                result = 0;
            } else if (m_nKind == KindMomentary) {
                if (m_nDown == 1) {
                    m_nDown = 0;
                    result = 1;
                }
            } else if (m_nDown == 1 && m_nLatched == 1) {
                m_nDown = 0;
                m_nLatched = 0;
                result = 1;
            } else if (m_nDown == 1 && m_nLatched == 0) {
                // The first release leaves a latching key down.
                m_nLatched = 1;
            }
            break;
        case PointerMove:
            // A momentary key dragged off is released.
            if (m_nKind == KindMomentary && m_nDown == 1 && point != nullptr &&
                HitTest(point->x(), point->y()) == 0) {
                m_nDown = 0;
                result = 1;
            }
            break;
        default:
            break;
    }
    if (result == 1) {
        Draw(canvas);
    }
    return result;
}

int CScreenKey::OnSliderPointer(int event, CCanvas* canvas, const QPoint* point) {
    if (event == PointerRelease) {
        m_nDown = 0;
        return 0;
    }
    // A press counts as a drag to the pressed point, so it goes on to the same code as a move.
    if (event == PointerPress) {
        m_nDown = 1;
    } else if (event != PointerMove) {
        return -1;
    }
    // A move counts only between a press and a release and only inside the key; outside, the thumb
    // stays where it was.
    if (m_nDown != 1 || point == nullptr || HitTest(point->x(), point->y()) == 0) {
        return -1;
    }
    // A slider too short for a track cannot be dragged.
    if (m_track.TrackLength() <= 0) {
        return -1;
    }
    const bool vertical = m_nOrientation == kVertical;
    m_track.MoveThumbTo(m_track.CoordToPercent(vertical ? point->y() : point->x()));
    DrawSliderBody(canvas);
    if (vertical) {
        m_track.FlipPosition();
    }
    return m_track.Position();
}

void CScreenKey::SetState(int state, CCanvas* canvas, int redraw) {
    if (redraw == 0) {
        ApplyState(state, nullptr);
    } else if (canvas != nullptr) {
        ApplyState(state, canvas);
    } else if (GetView() != nullptr) {
        // The callback sets the state as well as drawing it, so when the view does not run it the
        // state has to be stored separately.
        if (!DrawOnView(true, [&](CCanvas& c) { ApplyState(state, &c); })) {
            // The view draws every key when it makes its picture.
            ApplyState(state, nullptr);
        }
    }
}

// With a null canvas this only stores the state, as Draw and DrawSliderBody return at once.
void CScreenKey::ApplyState(int state, CCanvas* canvas) {
    switch (m_nKind) {
        case KindNoFeedback:
            Draw(canvas);
            break;
        case KindLatching:
        case KindMomentary:
            m_nDown = state;
            m_nLatched = state;
            Draw(canvas);
            break;
        case KindSlider:
            m_track.MoveThumbTo(m_track.PercentToCoord(state));
            DrawSliderBody(canvas);
            break;
        default:
            break;
    }
}

int CScreenKey::GetState() const {
    switch (m_nKind) {
        case KindLatching:
            // The result -1 stands for the time between the press and the first release, when the
            // key is down but not yet latched.
            if (m_nDown == 0 && m_nLatched == 0) {
                return 0;
            }
            return m_nDown == 1 && m_nLatched == 1 ? 1 : -1;
        case KindMomentary:
            return m_nDown;
        case KindSlider:
            return m_track.Position();
        default:
            return -1;
    }
}

// The status line colours belong to the key, not to a look, though the look number must still be a
// known one; codes 13 to 18 change the chosen look. Nothing is redrawn or recomputed here: after a
// new border or bevel width a button keeps its old geometry until PrepareLookColours runs. Returns
// 0 for an unknown look or code, 1 otherwise.
int CScreenKey::SetAttribute(short look, short code, int value) {
    CKeyLook* target = look == 0 || look == -1 ? &m_up : look == 1 ? &m_down : nullptr;
    if (target == nullptr) {
        return 0;
    }
    // Keeps the low 16 bits with their sign: 65538 becomes 2 and 65535 becomes -1. Colours use the
    // whole value.
    const int small = static_cast<int16_t>(value);
    const auto colour = static_cast<COLORREF>(value);
    switch (code) {
        case 0:
            m_nKind = small;
            break;
        case 1:
            m_nOrientation = small;
            break;
        case 2:
            m_nBands = ClampBands(small);
            break;
        case 4:
            m_lines[1].textColour = colour;
            break;
        case 5:
            m_lines[1].backColour = colour;
            break;
        case 7:
            m_lines[2].textColour = colour;
            break;
        case 8:
            m_lines[2].backColour = colour;
            break;
        case 10:
            m_lines[3].textColour = colour;
            break;
        case 11:
            m_lines[3].backColour = colour;
            break;
        case 27:
            m_lines[4].textColour = colour;
            break;
        case 28:
            m_lines[4].backColour = colour;
            break;
        case 13:
            target->textColour = colour;
            break;
        case 14:
            target->faceColour = colour;
            break;
        case 15:
            target->borderColour = colour;
            break;
        case 16:
            target->borderWidth = small;
            break;
        case 17:
            target->bevelWidth = small;
            break;
        case 18:
            target->flash = small;
            break;
        default:
            return 0;
    }
    return 1;
}

int CScreenKey::SetAttributeText(short look, short code, std::string_view text) {
    CKeyLook* target = look == 0 || look == -1 ? &m_up : look == 1 ? &m_down : nullptr;
    if (target == nullptr) {
        return 0;
    }
    // Each status line has its text code right before its two colour codes in SetAttribute: 3
    // before 4 and 5, 26 before 27 and 28.
    switch (code) {
        case 3:
            m_lines[1].SetText(text);
            break;
        case 6:
            m_lines[2].SetText(text);
            break;
        case 9:
            m_lines[3].SetText(text);
            break;
        case 26:
            m_lines[4].SetText(text);
            break;
        case 12:
            target->SetCaption(text);
            break;
        default:
            return 0;
    }
    return 1;
}

int CScreenKey::SetStatusLine(int n, std::string_view text, COLORREF textColour, COLORREF backColour) {
    if (n < 0 || n >= m_nBands) {
        return n;
    }
    CKeyStatusLine& line = m_lines.at(static_cast<size_t>(n));
    line.SetText(text);
    line.textColour = ToPaletteColor(textColour);
    line.backColour = ToPaletteColor(backColour);
    RedrawBandOnView(n + 1);
    return 0;
}

void CScreenKey::ClearStatusLine(int n) {
    if (n >= 0 && n < m_nBands) {
        const CKeyStatusLine& line = m_lines.at(static_cast<size_t>(n));
        SetStatusLine(n, "", line.textColour, line.backColour);
    }
}

void CScreenKey::SetCaption(std::string_view text) {
    m_up.SetCaption(text);
    m_down.SetCaption(text);
    RedrawBandOnView(1);
}

void CScreenKey::RedrawBandOnView(int band) {
    if (m_nReady == 0 || band < 0 || band > kMaxBands) {
        return;
    }
    // One bit per band marks a draw already asked for; band 3 has the value 8. Several changes to
    // a band before the view draws thus cost one draw.
    const uint32_t bit = 1U << band;
    if ((m_nPendingBands & bit) != 0) {
        return;  // the scheduled draw shows the band as it is then
    }
    // The bit is set only once the view has accepted the request. Otherwise it would stay set with
    // no draw to clear it, and later redraws of the band would be skipped.
    if (CKeySurface* view = GetView(); view != nullptr && view->ScheduleBandDraw(*this, KeyRect())) {
        m_nPendingBands |= bit;
        return;
    }
    DrawOnView(true, [&](CCanvas& c) { DrawBandAlone(band, c); });
}

void CScreenKey::DrawBandAlone(int band, CCanvas& canvas) {
    CKeyLook& look = ShownLook();
    const CRect area = band >= 1 && band <= m_nBands ? BandArea(band, look) : CRect{};
    if (!area.IsEmpty()) {
        // A band's own fill leaves its last row and column to the face below
        // it, and its text reaches into them (the descenders of a caption
        // that fills the band). A whole paint has the face there, so the face
        // goes back first, or a row of the old text would stay.
        const CPen oldPen = canvas.SelectStockPen(StockPen::Null);
        const CBrush oldBrush = canvas.SelectBrush(CBrush::Solid(look.faceColour));
        canvas.Rectangle(area.left, area.top, area.right + 1, area.bottom + 1);
        canvas.SelectPen(oldPen);
        canvas.SelectBrush(oldBrush);
    }
    // Band 0 has no area above and this class's DrawCaption ignores it, but an override that
    // paints the whole face draws for any band number.
    DrawCaption(band, &look, &canvas);
}

void CScreenKey::DrawPendingBands(CCanvas& canvas) {
    // Taken and cleared before drawing, so that a change made from then on can be scheduled again.
    const uint32_t pending = m_nPendingBands;
    m_nPendingBands = 0;
    if (m_nReady == 0) {
        return;
    }
    for (int band = 0; band <= kMaxBands; ++band) {
        if ((pending & (1U << band)) != 0) {
            DrawBandAlone(band, canvas);
        }
    }
}

bool CScreenKey::DrawOnView(bool withPalette, const std::function<void(CCanvas&)>& draw) {
    CKeySurface* view = GetView();
    return view != nullptr && view->DrawKeyArea(KeyRect(), withPalette, draw);
}

void CScreenKey::InvalidateView() {
    if (CKeySurface* view = GetView()) {
        view->InvalidateAll();
    }
}

std::string CScreenKey::GetScreenTitle() const {
    return m_pDocument != nullptr ? m_pDocument->GetScreenTitle() : std::string();
}

CKeySurface* CScreenKey::GetView() const {
    return m_pDocument != nullptr ? m_pDocument->GetFirstView() : nullptr;
}

void CScreenKey::Offset(int dx, int dy) {
    // Only the place moves. The faces and bevel points keep their old coordinates until the
    // geometry is computed again.
    m_nX += dx;
    m_nY += dy;
}

void CScreenKey::SetFlashing(int on) {
    if (on != 0) {
        m_flash.SetForced(1);
        if (!IsFlashing()) {
            StartFlash();
        }
        return;
    }
    m_flash.SetForced(0);
    if (!IsFlashing()) {
        return;
    }
    const int state = GetState();
    const CKeyLook& look = state == 0 ? m_up : m_down;
    // A look that flashes by itself goes on flashing after the forced flash ends.
    if (look.flash != 0) {
        return;
    }
    m_flash.Stop();
    if (m_nKind == KindLatching && state < 0) {
        // Between a press and its release: redraw as it is, without storing
        // the in-between value as a state (the key would stick).
        DrawOnView(true, [&](CCanvas& c) { Draw(&c); });
    } else {
        SetState(state, nullptr, 1);
    }
}

// Slider.

void CScreenKey::SetupSlider(int initialPosition) {
    m_up.PrepareColors();
    m_down.PrepareColors();
    // The configured bevel widths are dropped, so that a slider's face reaches right up to its
    // border.
    m_up.bevelWidth = 0;
    m_down.bevelWidth = 0;
    m_up.face = KeyRect().Deflated(m_up.borderWidth);
    m_track.ComputeThumbGeometry();
    m_nReady = 1;
    m_track.MoveThumbTo(m_track.PercentToCoord(initialPosition));
}

void CScreenKey::PaintSlider(CCanvas* canvas) {
    if (m_nReady == 0 || canvas == nullptr) {
        return;
    }
    const CRect& f = m_up.face;
    canvas->SetPolyFillMode(PolyFillMode::Winding);
    canvas->SelectStockPen(StockPen::Null);
    if (m_up.borderWidth > 0) {
        canvas->SelectBrush(CBrush::Solid(m_up.borderColour));
        canvas->Rectangle(KeyRect());
    }
    // The reverse of a button's frame line: left and top take the frame colour, right and bottom
    // black.
    if (m_up.borderWidth > 1) {
        canvas->SelectPen(FrameLinePen(m_up.borderColour));
        canvas->MoveTo(f.left - 1, f.bottom - 2);
        canvas->LineTo(f.left - 1, f.top - 1);
        canvas->LineTo(f.right - 1, f.top - 1);
        canvas->SelectStockPen(StockPen::Black);
        canvas->LineTo(f.right - 1, f.bottom - 1);
        canvas->LineTo(f.left - 2, f.bottom - 1);
    }
    DrawSliderBody(canvas);
    canvas->SelectStockPen(StockPen::Black);
    canvas->SelectStockBrush(StockBrush::White);
}

void CScreenKey::DrawSliderBody(CCanvas* canvas) {
    if (m_nReady == 0 || canvas == nullptr) {
        return;
    }
    const CRect& f = m_up.face;
    const CBrush face = CBrush::Solid(m_up.faceColour);
    const CBrush highlight = CBrush::Solid(m_up.highlight);
    const CBrush shadow = CBrush::Solid(m_up.shadow);
    const CPen oldPen = canvas->SelectStockPen(StockPen::Null);
    const CBrush oldBrush = canvas->SelectBrush(face);
    // The whole face is filled first, which wipes the thumb's old place when this is called alone
    // during a drag.
    canvas->Rectangle(f);
    if (m_nOrientation == kVertical) {
        const int m = (f.left + f.right) / 2 - 1;
        canvas->SelectBrush(highlight);
        canvas->Rectangle(m, f.top + 5, m + 3, f.bottom - 5);
        // The shadow is one pixel narrower and shorter than the highlight under it, so a light
        // edge stays at the right and bottom. On a face from x 0 to 40, m is 19, the highlight
        // goes to 22 and the shadow to 21.
        canvas->SelectBrush(shadow);
        canvas->Rectangle(m, f.top + 5, m + 2, f.bottom - 6);
    } else {
        const int m = (f.top + f.bottom) / 2 - 1;
        canvas->SelectBrush(highlight);
        canvas->Rectangle(f.left + 5, m, f.right - 5, m + 3);
        canvas->SelectBrush(shadow);
        canvas->Rectangle(f.left + 5, m, f.right - 6, m + 2);
    }
    canvas->SelectBrush(face);
    canvas->Rectangle(m_track.ThumbRect());
    canvas->SelectBrush(highlight);
    canvas->Polygon(m_track.ThumbLight());
    canvas->SelectStockBrush(StockBrush::Black);
    canvas->Polygon(m_track.ThumbDark());
    DrawSliderCaption(*canvas, {f.left + 1, f.top + 1, f.right - 1, f.bottom - 1});
    canvas->SelectPen(oldPen);
    canvas->SelectBrush(oldBrush);
}

void CScreenKey::DrawSliderCaption(CCanvas& canvas, CRect rect) {
    if (m_up.caption.empty()) {
        return;
    }
    const COLORREF oldText = canvas.SetTextColor(m_up.textColour);
    canvas.SetBkMode(BkMode::Transparent);
    if (m_nOrientation == kVertical) {
        // One character a line, down the slider.
        const int step = canvas.GetTextMetrics().height - 1;
        // With a text height of 16 the step is 15: in a rectangle from 1 to 61 the lines start at
        // 1, 16, 31, 46 and 61, so at most five characters are drawn.
        for (size_t i = 0; i < m_up.caption.size() && rect.top <= rect.bottom; ++i) {
            canvas.DrawText(std::string_view(m_up.caption).substr(i, 1), rect, 0);
            rect.top += step;
        }
    } else {
        canvas.DrawText(m_up.caption, rect, DT_RIGHT | DT_BOTTOM | DT_SINGLELINE);
    }
    canvas.SetBkMode(BkMode::Opaque);
    canvas.SetTextColor(oldText);
}

// Flashing.

void CScreenKey::RefreshFlash() {
    // Stopped in any case, so that a look without a flash ends one begun by the other look. A
    // latching key between press and release, with state -1, counts as down.
    m_flash.Stop();
    const CKeyLook& look = GetState() == 0 ? m_up : m_down;
    if (look.flash != 0 || m_flash.IsForced() != 0) {
        StartFlash();
    }
}

void CScreenKey::StartFlash() {
    m_flash.Start(&CScreenKey::FlashTick, reinterpret_cast<intptr_t>(this));
}

void CScreenKey::FlashTick(intptr_t keyView) {
    auto* key = reinterpret_cast<CScreenKey*>(keyView);
    const CBrush brush = CBrush::Stock(key->m_flash.NextPhase() == 1 ? StockBrush::White : StockBrush::Black);
    const CRect rect = key->KeyRect();
    // Two frames, one on the key's edge and one 2 pixels inside it, change between white and
    // black; the face and its texts are not drawn again.
    key->DrawOnView(false, [&](CCanvas& c) {
        c.FrameRect(rect, brush);
        c.FrameRect(rect.Deflated(2), brush);
    });
}
