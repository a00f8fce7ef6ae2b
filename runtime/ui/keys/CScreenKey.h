#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include <QPoint>
#include <QRect>

#include "drawing/CanvasTypes.h"
#include "runtime/keys/core/CKeyView.h"
#include "runtime/ui/keys/CKeyFlash.h"
#include "runtime/ui/keys/CKeyLook.h"
#include "runtime/ui/keys/CKeySliderTrack.h"
#include "runtime/ui/keys/CKeyStatusLine.h"

class CCanvas;
class CData;
class CKelvoKey;
class CKeyDocument;
class CKeySurface;
class QWidget;

// The run-time view of one key of an operator screen: its rectangle, its up
// and down looks, the status lines below its caption, its behaviour and its
// flashing. It draws itself on a canvas, tells whether a point hits it,
// turns pointer events into state changes, and offers the operations the key
// handlers show their state through. Main thread only.
//
// Geometry follows the device-context conventions of the drawing layer:
// rectangles exclude right and bottom, and a key's own pixels run from
// (x, y) to (x + width - 1, y + height - 1).
class CScreenKey : public CKeyView {
public:
    // Behaviour kinds; any other value makes the key inert.
    enum { KindNoFeedback = 0, KindLatching = 1, KindMomentary = 2, KindSlider = 3 };
    // Pointer events of OnPointer.
    enum { PointerRelease = 0, PointerPress = 1, PointerMove = 3 };
    // Slider orientation that is vertical; any other value is horizontal.
    static constexpr int kVertical = CKeySliderTrack::kVertical;
    // Bands of the face: band 1 the caption, bands 2 to 5 status lines 1 to 4.
    static constexpr int kMinBands = 1;
    static constexpr int kMaxBands = 5;
    static constexpr int kStatusLines = 5;

    // Takes over the stored key's function object (the key then holds none),
    // its comment as the name, its behaviour kind (0 when the key has no
    // function or one of type 0), orientation, rectangle, band count (kept to
    // 1..5) and both looks. `document` may be null.
    CScreenKey(CKelvoKey& key, CKeyDocument* document);
    // Stops flashing before the flash timer goes.
    ~CScreenKey() override;
    CScreenKey(const CScreenKey&) = delete;
    CScreenKey& operator=(const CScreenKey&) = delete;

    // Prepares the key once the screen's view exists: kinds 0 to 2 get their
    // bevel colours and geometry, a slider its thumb at the initial position.
    // Returns ready (0 for an inert kind, which then never draws).
    virtual int Setup(int initialValue, QWidget* parentView);
    // The view's paint: a slider paints itself whole, other kinds Draw.
    virtual void Paint(CCanvas* canvas);
    // Draws the shown look (up while down is 0, down while it is 1), then
    // re-evaluates flashing. Nothing while not ready or without a canvas.
    virtual void Draw(CCanvas* canvas);
    // Draws one band of the face in the given look: band 1 the caption, band
    // n >= 2 status line n - 1. Bands outside 1..band count draw nothing.
    virtual void DrawCaption(int band, CKeyLook* look, CCanvas* canvas);
    // 1 when the key is shown and the point lies strictly inside it.
    virtual int HitTest(int x, int y) const;
    // A pointer event (PointerPress, PointerRelease, PointerMove) at a point
    // of the view. Returns what the key handler is told: 0 or more (a slider
    // gives its position), or -1 for nothing. Changes of look are drawn on
    // the canvas when one is given.
    virtual int OnPointer(int event, CCanvas* canvas, const QPoint* point);
    // A press or release a key handler passes on, at no point.
    int HandlePointer(int event, CCanvas* canvas) override { return OnPointer(event, canvas, nullptr); }
    int HandlePointerAt(int event, CCanvas* canvas, const QPoint* point) override {
        return OnPointer(event, canvas, point);
    }
    // Shows a state (button: 0 up, 1 down; slider: the position). Without
    // redraw the state is only stored; with redraw it is drawn on the canvas,
    // or, without one, on the document's view (nothing at all, not even the
    // store, when there is no document or view).
    void SetState(int state, CCanvas* canvas, int redraw) override;

    // Latching: 0 up, 1 down, -1 in between; momentary: down; slider: the
    // position; any other kind -1.
    int GetState() const override;
    // Look 0 or -1 the up look, 1 the down look. Codes: 0 kind, 1
    // orientation, 2 band count (kept to 1..5), 4/5, 7/8, 10/11, 27/28 the
    // text and back colour of status lines 1 to 4, 13 text, 14 face, 15
    // border colour, 16 border width, 17 bevel width, 18 flash. 1 for these
    // codes, 0 for others. Nothing is redrawn.
    int SetAttribute(short look, short code, int value) override;
    // Codes 3, 6, 9, 26: text of status lines 1 to 4; 12: the look's
    // caption. 1 for these codes, 0 for others. Nothing is redrawn.
    int SetAttributeText(short look, short code, std::string_view text) override;
    // Status line n (0 <= n < band count) takes the text and colours and its
    // band is redrawn on the view; returns 0. Any other n changes nothing and
    // is returned.
    int SetStatusLine(int n, std::string_view text, COLORREF textColour, COLORREF backColour) override;
    // Empties status line n, keeping its colours; nothing for n outside
    // 0..band count - 1.
    void ClearStatusLine(int n) override;
    // Both looks' caption; band 1 is redrawn on the view.
    void SetCaption(std::string_view text) override;
    // The up look's caption.
    const char* GetCaption() const override { return m_up.caption.c_str(); }
    // Bevel colours again from the faces (buttons only; a slider keeps its look).
    void PrepareLookColours() override;
    // Forces flashing on; off leaves the key flashing only when its shown
    // look flashes by itself.
    void SetFlashing(int on) override;
    // The first view of the key's document, null when none.
    CKeySurface* GetView() const;

    // The key rectangle: (x, y) and width by height.
    QRect GetRect() const override { return {m_nX, m_nY, m_nWidth, m_nHeight}; }
    // (x, y, x + width, y + height).
    CRect KeyRect() const { return {m_nX, m_nY, m_nX + m_nWidth, m_nY + m_nHeight}; }
    // Has the document's view render every key again.
    void InvalidateView() override;
    // The key's name, and the title of its document's screen (empty without
    // a document).
    std::string GetKeyName() const override { return m_strName; }
    std::string GetScreenTitle() const override;
    // Moves the key; used before Setup (computed geometry is not moved).
    void Offset(int dx, int dy);

    // Button geometry of both looks from the rectangle, borders and bevels.
    void ComputeBevelGeometry();  // Slider: the thumb's place on the track and the position it gives.
    CKeySliderTrack& Track() { return m_track; }
    const CKeySliderTrack& Track() const { return m_track; }

    // Flashing, ticked through the flashing-key list: on while the shown
    // look flashes by itself or the key handlers force it.
    bool IsFlashing() const { return m_flash.IsFlashing(); }
    const CKeyFlash& Flash() const { return m_flash; }
    void RefreshFlash();
    void StartFlash();
    // One flash frame: frames the key white or black in turn on its view.
    static void FlashTick(intptr_t keyView);

    // Fields the key handlers and the screen view read or set.
    CData* GetFunctionData() const override { return m_pFunction.get(); }
    int GetFunctionType() const override { return m_nFunctionType; }
    int GetBehaviourKind() const override { return m_nKind; }
    uint16_t FunctionType() const { return m_nFunctionType; }
    const CData* Function() const { return m_pFunction.get(); }
    CData* Function() { return m_pFunction.get(); }
    const std::string& Name() const { return m_strName; }
    CKeyDocument* Document() const { return m_pDocument; }
    int IsReady() const { return m_nReady; }
    int BehaviourKind() const { return m_nKind; }
    int Orientation() const { return m_nOrientation; }
    int IsDown() const { return m_nDown; }
    int IsLatched() const { return m_nLatched; }
    int BandCount() const { return m_nBands; }
    const CKeyLook& UpLook() const { return m_up; }
    const CKeyLook& DownLook() const { return m_down; }
    CKeyLook& UpLook() { return m_up; }
    CKeyLook& DownLook() { return m_down; }
    // The look drawn now: the up look while down is 0, else the down look.
    CKeyLook& ShownLook() { return m_nDown == 0 ? m_up : m_down; }
    const std::array<CPoint, 6>& OuterShadow() const { return m_outerShadow; }
    const std::array<CPoint, 6>& InnerShadow() const { return m_innerShadow; }
    const CKeyStatusLine& StatusLine(int n) const { return m_lines.at(static_cast<size_t>(n)); }
    int IsShown() const override { return m_nShown; }
    void SetShown(int shown) override { m_nShown = shown; }

    // The bands changed since the view last drew them, as the view's
    // scheduled draw draws them: in the shown look, then none is pending.
    void DrawPendingBands(CCanvas& canvas);
    // The view drew the whole key anyway: nothing is pending.
    void ForgetPendingBands() { m_nPendingBands = 0; }
    bool HasPendingBands() const { return m_nPendingBands != 0; }

protected:
    // Stores a state and draws it when a canvas is given.
    void ApplyState(int state, CCanvas* canvas);
    // Runs draw on the document's view and has the key rectangle shown
    // again; false when there is no view or it has nothing to draw on.
    bool DrawOnView(bool withPalette, const std::function<void(CCanvas&)>& draw);
    // Redraws one band in the shown look on the view: at the view's next
    // paint when it schedules band draws (a band changed again meanwhile is
    // drawn once, as it then is), else at once.
    void RedrawBandOnView(int band);
    // Draws one band in the shown look over the face it covers, as a whole
    // paint leaves it.
    void DrawBandAlone(int band, CCanvas& canvas);
    // Band n's rectangle in a look.
    CRect BandRect(int band, const CKeyLook& look) const;
    // The rectangle band n's drawing covers in a look (empty for a band that
    // draws nothing of its own).
    virtual CRect BandArea(int band, const CKeyLook& look) const { return BandRect(band, look); }
    // Band 1: fills it with the face colour and draws the caption.
    void DrawCaptionText(const CRect& band, CKeyLook* look, CCanvas& canvas);
    // Status line n (0..4) in a band rectangle; an empty line first takes
    // the look's text and face colours, and keeps them.
    void DrawStatusBand(int n, const CRect& band, const CKeyLook& look, CCanvas& canvas);
    // A look's border, frame line, bevels and face, without bands or
    // flashing: raised (light and dark bevel) or sunk (the down look's
    // shadow bands as well). Leaves the null pen and the face brush selected.
    void DrawLookBody(CCanvas& canvas, const CKeyLook& look, bool sunk);

    void PrepareBevelLooks();
    void SetupSlider(int initialPosition);
    void PaintSlider(CCanvas* canvas);
    void DrawSliderBody(CCanvas* canvas);
    void DrawSliderCaption(CCanvas& canvas, CRect rect);

    int OnButtonPointer(int event, CCanvas* canvas, const QPoint* point);
    int OnSliderPointer(int event, CCanvas* canvas, const QPoint* point);

    CKeyDocument* m_pDocument;
    uint16_t m_nFunctionType = 0;
    std::unique_ptr<CData> m_pFunction;
    std::string m_strName;
    int m_nReady = 0;
    int m_nKind = KindNoFeedback;
    int m_nOrientation = 0;
    int m_nDown = 0;
    int m_nLatched = 0;
    int m_nX = 0;
    int m_nY = 0;
    int m_nWidth = 0;
    int m_nHeight = 0;
    int m_nBands = 1;
    // Bit n: band n waits for the view's scheduled draw.
    uint32_t m_nPendingBands = 0;
    CKeyLook m_up;
    CKeyLook m_down;
    std::array<CKeyStatusLine, kStatusLines> m_lines;
    std::array<CPoint, 6> m_outerShadow{};
    std::array<CPoint, 6> m_innerShadow{};
    int m_nShown = 1;
    // After the up look and the orientation, which it reads.
    CKeySliderTrack m_track{m_up.face, m_nOrientation};
    CKeyFlash m_flash;
};
