/*
 * Draws a push button with up to five text bands, or a slider, as a Qt widget, and lets a host
 * read, write, save and load its properties by dispatch id. Invoke checks the argument count and
 * hands properties to Get and Put, which look the id up among the fields and pass the rest to
 * GetStock and PutStock. Loaded property values go through Put and PutStock too, so they meet the
 * same checks as a host's. OnDraw paints the whole control from the fields, and the mouse events
 * share the pressed state with it and emit Click.
 */
#include "control/CLumox12Ctrl.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include <QMouseEvent>
#include <QPainter>

#include "control/CLumox12AboutDlg.h"
#include "control/CPropertyBag.h"
#include "control/Lumox12Ids.h"
#include "control/Lumox12TypeInfo.h"
#include "drawing/CCanvas.h"
#include "drawing/CQtCanvas.h"

namespace {

namespace Id = Lumox12TypeInfo;

// A COLORREF holds red in its low byte and blue in its third (0x00BBGGRR); black and the greys
// read the same either way.
constexpr COLORREF kBlack = 0x000000;
constexpr COLORREF kLightGrey = 0xC0C0C0;
constexpr COLORREF kGrey = 0x808080;

// Which stock properties the bag holds (back colour, font, enabled).
constexpr int32_t kStockPropsMask = 0x01 | 0x04 | 0x40;
// Logical pixels per inch the stock font's points are measured in.
constexpr int kPixelsPerInch = 96;
// Ten-thousandths of a point (the currency type's scale).
constexpr int64_t kSizeScale = 10000;
// Sizes in the bag's extent entries are hundredths of a millimetre.
constexpr int kHimetricPerInch = 2540;
// The largest stock font: 32767 pixels high.
constexpr int64_t kMaxFontSize = int64_t{32767} * 72 / kPixelsPerInch * kSizeScale;

// The members saved after the stock properties, in their order.
constexpr std::array<DISPID, 25> kPersisted{
    Id::Action,         Id::Style,         Id::NumLines,      Id::ButtonText2,  Id::TextColor2,
    Id::BackColor2,     Id::ButtonText3,   Id::TextColor3,    Id::BackColor3,   Id::ButtonText4,
    Id::TextColor4,     Id::BackColor4,    Id::ButtonTextOff, Id::TextColorOff, Id::BorderColorOff,
    Id::BorderWidthOff, Id::BevelWidthOff, Id::FlashModeOff,  Id::ButtonTextOn, Id::TextColorOn,
    Id::BackColorOn,    Id::BorderColorOn, Id::BorderWidthOn, Id::BevelWidthOn, Id::FlashModeOn,
};

// Fills the rectangle in a colour without an outline; as the canvas fills
// with the null pen, right and bottom are left out.
void Fill(CCanvas& canvas, int left, int top, int right, int bottom, COLORREF colour) {
    // Selected on each call because the drawing code selects solid pens for its lines between
    // fills.
    canvas.SelectStockPen(StockPen::Null);
    canvas.SelectBrush(CBrush::Solid(colour));
    canvas.Rectangle(left, top, right, bottom);
}

// Fills the polygon in a colour without an outline.
void FillPolygon(CCanvas& canvas, std::span<const CPoint> points, COLORREF colour) {
    canvas.SelectStockPen(StockPen::Null);
    canvas.SelectBrush(CBrush::Solid(colour));
    canvas.Polygon(points);
}

// A colour written through the dispatch interface: any 32-bit pattern, as a
// long or as its unsigned value.
HRESULT DispToColour(const CDispValue& value, COLORREF& out) {
    // The range runs from the lowest signed to the highest unsigned 32-bit value, so -1 and
    // 4294967295 both give 0xFFFFFFFF, while 4294967296 overflows. Other types take the usual
    // conversion to a long below.
    if (const auto* h = std::get_if<int64_t>(&value)) {
        if (*h < std::numeric_limits<int32_t>::min() || *h > std::numeric_limits<uint32_t>::max()) {
            return DISP_E_OVERFLOW;
        }
        out = static_cast<COLORREF>(*h);
        return S_OK;
    }
    int32_t v = 0;
    const HRESULT hr = DispToLong(value, v);
    if (Succeeded(hr)) {
        out = static_cast<COLORREF>(v);
    }
    return hr;
}

// n * num / den rounded to the nearest, halves away from zero.
int64_t ScaleRounded(int64_t n, int64_t num, int64_t den) {
    // Half the divisor is added away from zero because integer division truncates towards zero.
    // The product is formed in 64 bits, so 32-bit sizes cannot overflow it.
    const int64_t scaled = n * num;
    return (scaled >= 0 ? scaled + den / 2 : scaled - den / 2) / den;
}

// Both conversions round, so a size survives any number of saves and loads
// (truncating both ways would lose a pixel in each dimension every time).
int32_t ToHimetric(int pixels) {
    // 100 pixels are 254000 / 96 = 2645.83, stored as 2646.
    return static_cast<int32_t>(ScaleRounded(pixels, kHimetricPerInch, kPixelsPerInch));
}

int FromHimetric(int32_t himetric) {
    // The way back for the example in ToHimetric: 2646 * 96 / 2540 = 100.006, which gives 100
    // pixels again.
    return static_cast<int>(ScaleRounded(himetric, kPixelsPerInch, kHimetricPerInch));
}

}  // namespace

CLumox12Ctrl::CLumox12Ctrl(QWidget* parent) : QWidget(parent) {
    // Drawn whole by OnDraw: nothing of the parent shows through.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Covers the control's own members only; the back colour and the pressed state are not among
    // them and are set after it.
    ResetProperties();
    m_clrBackColor = kGrey;
    m_bPressed = 0;
}

CLumox12Ctrl::~CLumox12Ctrl() = default;

// Puts the control's own properties back to their defaults. The back colour, the font, the enabled
// state and the pressed state keep their values, so a caller that wants those reset must do it
// separately.
void CLumox12Ctrl::ResetProperties() {
    m_nAction = 2;
    m_nStyle = 0;
    m_nNumLines = 1;
    m_strText2.clear();
    m_strText3.clear();
    m_strText4.clear();
    m_strText5.clear();
    m_strTextOff.clear();
    m_strTextOn.clear();
    m_clrText2 = m_clrText3 = m_clrText4 = m_clrText5 = kBlack;
    m_clrBack2 = m_clrBack3 = m_clrBack4 = m_clrBack5 = kGrey;
    m_clrTextOff = kBlack;
    m_clrBorderOff = kGrey;
    m_clrBackOff = kGrey;
    m_nBorderWidthOff = 4;
    m_nBevelWidthOff = 4;
    m_nFlashModeOff = 0;
    m_clrTextOn = 0xFFFFFF;
    m_clrBackOn = kGrey;
    m_clrBorderOn = kGrey;
    m_nBorderWidthOn = 4;
    m_nBevelWidthOn = 4;
    m_nFlashModeOn = 0;
    InvalidateControl();
}

void CLumox12Ctrl::InvalidateControl() {
    // Only schedules a paint. Several changes in a row are merged by Qt into one paintEvent, so
    // setters can call this freely.
    update();
}

// ---- Fields by dispatch id

COLORREF* CLumox12Ctrl::ColourField(DISPID id) {
    // The id table exists once, in the const overload. Casting the const away is valid here
    // because this overload is only callable on an object that is not const.
    return const_cast<COLORREF*>(std::as_const(*this).ColourField(id));
}

// Maps a dispatch id to the colour that holds it, or to null when the id is no colour. Put and Get
// rely on the null to go on to the next kind, so an id may appear in only one of the three tables.
const COLORREF* CLumox12Ctrl::ColourField(DISPID id) const {
    switch (id) {
        case Id::BackColor2:
            return &m_clrBack2;
        case Id::BackColor3:
            return &m_clrBack3;
        case Id::BackColor4:
            return &m_clrBack4;
        case Id::BackColorOn:
            return &m_clrBackOn;
        case Id::BackColorOff:
            return &m_clrBackOff;
        case Id::BorderColorOn:
            return &m_clrBorderOn;
        case Id::TextColor2:
            return &m_clrText2;
        case Id::TextColor3:
            return &m_clrText3;
        case Id::TextColor4:
            return &m_clrText4;
        case Id::TextColorOff:
            return &m_clrTextOff;
        case Id::TextColorOn:
            return &m_clrTextOn;
        case Id::BorderColorOff:
            return &m_clrBorderOff;
        case Id::BackColor5:
            return &m_clrBack5;
        case Id::TextColor5:
            return &m_clrText5;
        default:
            return nullptr;
    }
}

int16_t* CLumox12Ctrl::ShortField(DISPID id) {
    return const_cast<int16_t*>(std::as_const(*this).ShortField(id));
}

// The same scheme for the 16-bit members. The pointer leads straight to the field, so whoever
// writes through it has to ask for the repaint.
const int16_t* CLumox12Ctrl::ShortField(DISPID id) const {
    switch (id) {
        case Id::Action:
            return &m_nAction;
        case Id::Style:
            return &m_nStyle;
        case Id::NumLines:
            return &m_nNumLines;
        case Id::BorderWidthOff:
            return &m_nBorderWidthOff;
        case Id::BevelWidthOff:
            return &m_nBevelWidthOff;
        case Id::FlashModeOff:
            return &m_nFlashModeOff;
        case Id::BorderWidthOn:
            return &m_nBorderWidthOn;
        case Id::BevelWidthOn:
            return &m_nBevelWidthOn;
        case Id::FlashModeOn:
            return &m_nFlashModeOn;
        default:
            return nullptr;
    }
}

std::string* CLumox12Ctrl::TextField(DISPID id) {
    return const_cast<std::string*>(std::as_const(*this).TextField(id));
}

// The same scheme for the captions. The font size is in none of the three tables, since it is part
// of the stock font and has its own path through Put and GetStock.
const std::string* CLumox12Ctrl::TextField(DISPID id) const {
    switch (id) {
        case Id::ButtonText2:
            return &m_strText2;
        case Id::ButtonText3:
            return &m_strText3;
        case Id::ButtonText4:
            return &m_strText4;
        case Id::ButtonText5:
            return &m_strText5;
        case Id::ButtonTextOff:
            return &m_strTextOff;
        case Id::ButtonTextOn:
            return &m_strTextOn;
        default:
            return nullptr;
    }
}

// ---- Dispatch

HRESULT CLumox12Ctrl::Put(DISPID id, const CDispValue& value) {
    if (COLORREF* field = ColourField(id)) {
        COLORREF c = 0;
        // Converted into a local first, so that a failure cannot leave a half-written field.
        const HRESULT hr = DispToColour(value, c);
        if (Succeeded(hr)) {
            *field = c;
            InvalidateControl();
        }
        return hr;
    }
    if (int16_t* field = ShortField(id)) {
        int16_t v = 0;
        const HRESULT hr = DispToShort(value, v);
        if (Succeeded(hr)) {
            *field = v;
            InvalidateControl();
        }
        return hr;
    }
    if (std::string* field = TextField(id)) {
        // Text is not converted from other types: a number given for a caption is a type mismatch.
        const auto* text = std::get_if<std::string>(&value);
        if (text == nullptr) {
            return DISP_E_TYPEMISMATCH;
        }
        *field = *text;
        InvalidateControl();
        return S_OK;
    }
    if (id == Id::FontSize) {
        float points = 0;
        const HRESULT hr = DispToFloat(value, points);
        if (Failed(hr)) {
            return hr;
        }
        return PutFontSize(points);
    }
    // SetSize is a method reached through Invoke, so it cannot be assigned to.
    if (id == Id::SetSize) {
        return DISP_E_MEMBERNOTFOUND;
    }
    return PutStock(id, value);
}

HRESULT CLumox12Ctrl::PutStock(DISPID id, const CDispValue& value) {
    switch (id) {
        case DISPID_BACKCOLOR: {
            COLORREF c = 0;
            const HRESULT hr = DispToColour(value, c);
            if (Succeeded(hr)) {
                SetBackColor(c);
            }
            return hr;
        }
        case DISPID_ENABLED: {
            bool enabled = false;
            const HRESULT hr = DispToBool(value, enabled);
            if (Succeeded(hr)) {
                SetEnabled(enabled);
            }
            return hr;
        }
        case DISPID_FONT: {
            const auto* font = std::get_if<CStockFont>(&value);
            if (font == nullptr) {
                return DISP_E_TYPEMISMATCH;
            }
            // SetFont does not check its argument, so the size is held to the range PutFontSize
            // allows: above 0 and up to 24575 points, that is 32767 * 72 / 96 rounded down,
            // counted in ten-thousandths.
            if (font->size <= 0 || font->size > kMaxFontSize) {
                return E_INVALIDARG;
            }
            SetFont(*font);
            return S_OK;
        }
        case DISPID_HWND:
            // The window handle is a known member that can only be read, hence an error of its own
            // instead of the one for an unknown id.
            return CTL_E_SETNOTSUPPORTED;
        default:
            return DISP_E_MEMBERNOTFOUND;
    }
}

HRESULT CLumox12Ctrl::Get(DISPID id, CDispValue& value) const {
    if (const COLORREF* field = ColourField(id)) {
        // Handed out as a signed long, so a colour with its top bit set reads as a negative
        // number: 0x80000000 becomes -2147483648. DispToColour turns it back into the same bits.
        value = static_cast<int32_t>(*field);
        return S_OK;
    }
    if (const int16_t* field = ShortField(id)) {
        value = *field;
        return S_OK;
    }
    if (const std::string* field = TextField(id)) {
        value = *field;
        return S_OK;
    }
    return GetStock(id, value);
}

HRESULT CLumox12Ctrl::GetStock(DISPID id, CDispValue& value) const {
    switch (id) {
        case Id::FontSize: {
            float points = 0;
            // Can refuse, depending on the mode; `value` is then left untouched.
            const HRESULT hr = GetFontSize(points);
            if (Succeeded(hr)) {
                value = points;
            }
            return hr;
        }
        case DISPID_BACKCOLOR:
            value = static_cast<int32_t>(m_clrBackColor);
            return S_OK;
        case DISPID_ENABLED:
            value = GetEnabled();
            return S_OK;
        case DISPID_FONT:
            value = m_font;
            return S_OK;
        case DISPID_HWND:
            // The window the control draws in: its own when it has one, else
            // the native window of the nearest ancestor that has one (0 while
            // none is shown). Asking never makes the control a native window.
            value = static_cast<int64_t>(effectiveWinId());
            return S_OK;
        default:
            return DISP_E_MEMBERNOTFOUND;
    }
}

// Single entry for methods and properties. The two methods come first because they have fixed
// argument counts of their own. For the rest the number of arguments chooses between reading and
// writing, and `result` is written only on success and only when the caller passed one.
HRESULT CLumox12Ctrl::Invoke(DISPID id, std::span<const CDispValue> args, CDispValue* result) {
    if (id == Id::SetSize) {
        if (args.size() != 2) {
            return DISP_E_BADPARAMCOUNT;
        }
        int32_t cx = 0;
        int32_t cy = 0;
        HRESULT hr = DispToLong(args[0], cx);
        if (Succeeded(hr)) {
            // Both arguments are converted before anything is resized, so a bad second one leaves
            // the size alone.
            hr = DispToLong(args[1], cy);
        }
        if (Failed(hr)) {
            return hr;
        }
        SetSize(cx, cy);
        if (result != nullptr) {
            *result = std::monostate{};
        }
        return S_OK;
    }
    if (id == DISPID_ABOUTBOX) {
        if (!args.empty()) {
            return DISP_E_BADPARAMCOUNT;
        }
        AboutBox();
        if (result != nullptr) {
            *result = std::monostate{};
        }
        return S_OK;
    }
    // An id the type information does not list is refused here, before the argument count is
    // looked at, so an unknown member is reported as such whatever was passed.
    if (Lumox12TypeInfo::Dispatch().Find(id) == nullptr) {
        return DISP_E_MEMBERNOTFOUND;
    }
    // A property: read with no argument, written with one.
    if (args.empty()) {
        // Read into a local so that a failed Get leaves the caller's result as it was.
        CDispValue value;
        const HRESULT hr = Get(id, value);
        if (Succeeded(hr) && result != nullptr) {
            *result = std::move(value);
        }
        return hr;
    }
    if (args.size() == 1) {
        return Put(id, args[0]);
    }
    return DISP_E_BADPARAMCOUNT;
}

// ---- Typed access

void CLumox12Ctrl::SetBackColor2(COLORREF c) {
    Assign(m_clrBack2, c);
}

void CLumox12Ctrl::SetBackColor3(COLORREF c) {
    Assign(m_clrBack3, c);
}

void CLumox12Ctrl::SetBackColor4(COLORREF c) {
    Assign(m_clrBack4, c);
}

void CLumox12Ctrl::SetBackColor5(COLORREF c) {
    Assign(m_clrBack5, c);
}

// While pressed, this colour is both the face and the background of the first text band, and
// BevelColor derives the light edge from it.
void CLumox12Ctrl::SetBackColorOn(COLORREF c) {
    Assign(m_clrBackOn, c);
}

void CLumox12Ctrl::SetBackColorOff(COLORREF c) {
    Assign(m_clrBackOff, c);
}

void CLumox12Ctrl::SetBorderColorOn(COLORREF c) {
    Assign(m_clrBorderOn, c);
}

void CLumox12Ctrl::SetBorderColorOff(COLORREF c) {
    Assign(m_clrBorderOff, c);
}

void CLumox12Ctrl::SetTextColor2(COLORREF c) {
    Assign(m_clrText2, c);
}

void CLumox12Ctrl::SetTextColor3(COLORREF c) {
    Assign(m_clrText3, c);
}

void CLumox12Ctrl::SetTextColor4(COLORREF c) {
    Assign(m_clrText4, c);
}

void CLumox12Ctrl::SetTextColor5(COLORREF c) {
    Assign(m_clrText5, c);
}

// Used for the first band while the button is up, and for the slider's caption.
void CLumox12Ctrl::SetTextColorOff(COLORREF c) {
    Assign(m_clrTextOff, c);
}

void CLumox12Ctrl::SetTextColorOn(COLORREF c) {
    Assign(m_clrTextOn, c);
}

// A value of 3 draws the slider; every other value draws the banded button.
void CLumox12Ctrl::SetAction(int16_t v) {
    Assign(m_nAction, v);
}

// Looked at by DrawSlider only: 1 runs the groove from top to bottom, every other value from left
// to right.
void CLumox12Ctrl::SetStyle(int16_t v) {
    Assign(m_nStyle, v);
}

// Any value is accepted and kept; DrawBanded limits it to 0 to 5 when it draws, so a host reads
// back what it wrote.
void CLumox12Ctrl::SetNumLines(int16_t v) {
    Assign(m_nNumLines, v);
}

void CLumox12Ctrl::SetBorderWidthOff(int16_t v) {
    Assign(m_nBorderWidthOff, v);
}

void CLumox12Ctrl::SetBevelWidthOff(int16_t v) {
    Assign(m_nBevelWidthOff, v);
}

void CLumox12Ctrl::SetFlashModeOff(int16_t v) {
    Assign(m_nFlashModeOff, v);
}

void CLumox12Ctrl::SetBorderWidthOn(int16_t v) {
    Assign(m_nBorderWidthOn, v);
}

void CLumox12Ctrl::SetBevelWidthOn(int16_t v) {
    Assign(m_nBevelWidthOn, v);
}

void CLumox12Ctrl::SetFlashModeOn(int16_t v) {
    Assign(m_nFlashModeOn, v);
}

void CLumox12Ctrl::SetButtonText2(const std::string& s) {
    Assign(m_strText2, s);
}

void CLumox12Ctrl::SetButtonText3(const std::string& s) {
    Assign(m_strText3, s);
}

void CLumox12Ctrl::SetButtonText4(const std::string& s) {
    Assign(m_strText4, s);
}

void CLumox12Ctrl::SetButtonText5(const std::string& s) {
    Assign(m_strText5, s);
}

void CLumox12Ctrl::SetButtonTextOff(const std::string& s) {
    Assign(m_strTextOff, s);
}

void CLumox12Ctrl::SetButtonTextOn(const std::string& s) {
    Assign(m_strTextOn, s);
}

void CLumox12Ctrl::SetSize(int32_t cx, int32_t cy) {
    // Negative sizes become 0, so -5 by 20 gives a widget of 0 by 20.
    resize(std::max(cx, 0), std::max(cy, 0));
}

HRESULT CLumox12Ctrl::GetFontSize(float& points) const {
    // Readable only in user mode. In the other mode the caller gets an error and `points` is not
    // written.
    if (!m_bUserMode) {
        return CTL_E_GETNOTSUPPORTED;
    }
    points = static_cast<float>(static_cast<double>(m_font.size) / kSizeScale);
    return S_OK;
}

void CLumox12Ctrl::SetFontSize(float points) {
    // The result is dropped: a size out of range leaves the font as it was, and only callers of
    // PutFontSize learn of it.
    PutFontSize(points);
}

HRESULT CLumox12Ctrl::PutFontSize(float points) {
    // Stored in ten-thousandths of a point, so 8.25 becomes 82500. A positive size below 0.00005
    // rounds to 0 and is refused below.
    const double size = std::round(static_cast<double>(points) * kSizeScale);
    // The finite test is there for NaN, for which both comparisons are false; it would otherwise
    // reach the integer cast, which is undefined for it.
    if (!std::isfinite(size) || size <= 0 || size > static_cast<double>(kMaxFontSize)) {
        return E_INVALIDARG;
    }
    m_font.size = static_cast<int64_t>(size);
    InvalidateControl();
    return S_OK;
}

void CLumox12Ctrl::SetBackColor(COLORREF c) {
    Assign(m_clrBackColor, c);
}

void CLumox12Ctrl::SetFont(const CStockFont& font) {
    Assign(m_font, font);
}

void CLumox12Ctrl::SetEnabled(bool enabled) {
    // When the state changes, Qt sends EnabledChange from within this call, so changeEvent has
    // already dropped a press in progress by the time the next line runs.
    setEnabled(enabled);
    SetModifiedFlag();
    InvalidateControl();
}

void CLumox12Ctrl::AboutBox() {
    CLumox12AboutDlg::Run(this);
}

CFontSpec CLumox12Ctrl::StockFontSpec() const {
    // Points to pixels, rounded, as a character (em) height.
    const int64_t pixels = (m_font.size * kPixelsPerInch + 72 * kSizeScale / 2) / (72 * kSizeScale);
    // The minus sign marks the height as that of the character and not of the line, as in a
    // Windows font. For 8.25 points the sum above gives (7920000 + 360000) / 720000 = 11 pixels,
    // thus -11. The lower limit of 1 keeps a tiny font from getting height 0.
    return {m_font.face, -static_cast<int>(std::max<int64_t>(pixels, 1)), 0, m_font.weight};
}

// ---- Persistence

void CLumox12Ctrl::WriteProperties(CPropertyBag& bag) const {
    using T = CTypeKind;
    // The major number sits in the upper 16 bits and the minor in the lower, so a version 1.0
    // would be saved as 65536.
    bag.Write("_Version", T::Long, int32_t{(Lumox12Ids::kVersionMajor << 16) | Lumox12Ids::kVersionMinor});
    bag.Write("_ExtentX", T::Long, ToHimetric(width()));
    bag.Write("_ExtentY", T::Long, ToHimetric(height()));
    bag.Write("_StockProps", T::Long, kStockPropsMask);
    bag.Write("BackColor", T::Colour, static_cast<int32_t>(m_clrBackColor));
    bag.Write("Font", T::Font, m_font);
    bag.Write("Enabled", T::Bool, GetEnabled());
    for (const DISPID id : kPersisted) {
        // Used without a null check, here and in ReadProperties, so each id in kPersisted must be
        // listed in the type information.
        const CMemberInfo* member = Lumox12TypeInfo::Dispatch().Find(id);
        CDispValue value;
        // The result can be ignored because each id in kPersisted belongs to one of the three
        // field tables, for which Get succeeds. An id added there must keep to that.
        Get(id, value);
        bag.Write(member->name, member->type, value);
    }
}

// An entry that is absent or fails its conversion leaves the current value in place, so loading
// into a control that was changed before mixes old and new values unless ResetProperties runs
// first.
void CLumox12Ctrl::ReadProperties(const CPropertyBag& bag) {
    using T = CTypeKind;
    const auto extentX = bag.Read("_ExtentX", T::Long);
    const auto extentY = bag.Read("_ExtentY", T::Long);
    const int32_t* cx = extentX ? std::get_if<int32_t>(&*extentX) : nullptr;
    const int32_t* cy = extentY ? std::get_if<int32_t>(&*extentY) : nullptr;
    // The size is applied only when both extents are there; one alone changes nothing.
    if (cx != nullptr && cy != nullptr) {
        SetSize(FromHimetric(*cx), FromHimetric(*cy));
    }
    if (const auto c = bag.Read("BackColor", T::Colour)) {
        PutStock(DISPID_BACKCOLOR, *c);
    }
    if (const auto f = bag.Read("Font", T::Font)) {
        PutStock(DISPID_FONT, *f);
    }
    if (const auto e = bag.Read("Enabled", T::Bool)) {
        PutStock(DISPID_ENABLED, *e);
    }
    for (const DISPID id : kPersisted) {
        const CMemberInfo* member = Lumox12TypeInfo::Dispatch().Find(id);
        // Name and type both come from the type information, as in WriteProperties, so the two
        // sides agree on each entry.
        if (const auto value = bag.Read(member->name, member->type)) {
            Put(id, *value);
        }
    }
    // What was just loaded is what the host has saved.
    SetModifiedFlag(false);
}

// ---- Drawing

COLORREF CLumox12Ctrl::BevelColor(COLORREF face) {
    const int r = GetRValue(face);
    const int g = GetGValue(face);
    const int b = GetBValue(face);
    // Only a face of 0 gets the grey bevel: a colour with the system colour
    // flag (0x80000000) and no channel set scales its zero channels.
    if (face == 0) {
        return kGrey;
    }
    // The 1 keeps the divisor above zero when only the flag byte is set.
    const int m = std::max({r, g, b, 1});
    const int top = m >= 200 ? 192 : 255;
    return RGB(r * top / m, g * top / m, b * top / m);
}

COLORREF CLumox12Ctrl::DarkColor(COLORREF face) {
    // Keeps the hue roughly by setting each channel in use to half strength: (100, 50, 0) gives
    // (128, 128, 0), and black stays black.
    return RGB(GetRValue(face) != 0 ? 0x80 : 0, GetGValue(face) != 0 ? 0x80 : 0,
               GetBValue(face) != 0 ? 0x80 : 0);
}

void CLumox12Ctrl::OnDraw(CCanvas& canvas, const CRect& bounds) {
    // Both drawings change the pen, the brush and the text settings and leave them so; the restore
    // at the end hands the canvas back as it came.
    const int saved = canvas.SaveDC();
    if (m_nAction == 3) {
        DrawSlider(canvas, bounds);
    } else {
        DrawBanded(canvas, bounds);
    }
    canvas.RestoreDC(saved);
}

// Paints from the outside in: border, edge line, face, bevel, then the text bands. The pressed
// state picks the on or the off set of colours and widths once at the top. As a running example,
// bounds of 100 by 40 with the default widths of 4 and 4 give g = 8, so the released face begins
// at (8, 8).
void CLumox12Ctrl::DrawBanded(CCanvas& canvas, const CRect& bounds) {
    const int L = bounds.left;
    const int T = bounds.top;
    const int R = bounds.right;
    const int B = bounds.bottom;
    const bool pressed = m_bPressed != 0;
    const COLORREF face = pressed ? m_clrBackOn : m_clrBackColor;
    const COLORREF border = pressed ? m_clrBorderOn : m_clrBorderOff;
    const int bw = pressed ? m_nBorderWidthOn : m_nBorderWidthOff;
    const int bv = pressed ? m_nBevelWidthOn : m_nBevelWidthOff;
    const int g = bw + bv;
    const COLORREF bevel = BevelColor(face);
    m_rcBounds = bounds;

    if (bw > 0) {
        // Fill leaves out its right and bottom edge, so 1 is added to reach the bounds. The border
        // covers the whole area and the face is painted over its middle.
        Fill(canvas, L, T, R + 1, B + 1, border);
    }
    if (bw > 1) {
        canvas.SelectPen(CPen::Solid(0, kLightGrey));
        // One continuous line around the inside of the border: light along the bottom and right,
        // then black along the top and left. The black part starts where the light one ended, so
        // the order of the calls matters.
        canvas.MoveTo(L + bw - 1, B - bw);
        canvas.LineTo(R - bw, B - bw);
        canvas.LineTo(R - bw, T + bw - 1);
        canvas.SelectPen(CPen::Solid(0, kBlack));
        canvas.LineTo(L + bw - 1, T + bw - 1);
        canvas.LineTo(L + bw - 1, B - bw);
    }

    if (!pressed) {
        // Two pixels inside the face, (10, 10) to (91, 31) in the example. The bands below are
        // laid out in this rectangle.
        m_rcText = {L + g + 2, T + g + 2, R - g - 1, B - g - 1};
        Fill(canvas, L + g, T + g, R - g + 1, B - g + 1, face);
        if (bv > 0) {
            // An L-shaped strip along the left and top, cut diagonally where it meets the dark
            // strip. In the example it lies between 4 and 8 pixels from the edge.
            const std::array<CPoint, 6> light{{
                {L + bw, B - bw},
                {L + bw, T + bw},
                {R - bw, T + bw},
                {R - g, T + g},
                {L + g, T + g},
                {L + g, B - g},
            }};
            FillPolygon(canvas, light, bevel);
            // The matching strip along the right and bottom. It is filled after the light one and
            // so wins where the two overlap at the corners.
            const std::array<CPoint, 6> dark{{
                {L + bw - 1, B - bw},
                {R - bw, B - bw},
                {R - bw, T + bw - 1},
                {R - g, T + g - 1},
                {R - g, B - g},
                {L + g - 1, B - g},
            }};
            FillPolygon(canvas, dark, kBlack);
        }
    } else {
        // The face sinks by the bevel width, but by 4 pixels at most.
        const int w = std::min(bv, 4);
        // The released rectangle moved right and down by w: in the example w = 4 gives (14, 14) to
        // (95, 35), so the text moves with the face.
        m_rcText = {L + g + w + 2, T + g + w + 2, R - g + w - 1, B - g + w - 1};
        Fill(canvas, L + g, T + g, R - g + w, B - g + w, face);
        if (w > 0) {
            // The sunken look starts with a black strip of width w along the left and top, which
            // the face seems to have left behind.
            const std::array<CPoint, 6> shadowTop{{
                {L + bw, B - bw},
                {L + bw, T + bw},
                {R - bw, T + bw},
                {R - bw, T + bw + w},
                {L + bw + w, T + bw + w},
                {L + bw + w, B - bw},
            }};
            FillPolygon(canvas, shadowTop, kBlack);
            // The light edge follows directly inside the shadow and is w wide as well, from 8 to
            // 12 pixels in the example.
            const std::array<CPoint, 6> lightInner{{
                {L + bw + 2 * w, B - bw},
                {L + bw + 2 * w, T + bw + 2 * w},
                {R - bw, T + bw + 2 * w},
                {R - bw, T + bw + w},
                {L + bw + w, T + bw + w},
                {L + bw + w, B - bw},
            }};
            FillPolygon(canvas, lightInner, bevel);
            // What is left of a bevel wider than 4: this strip is bv - w wide. With a bevel of 6
            // it runs from 12 to 14 pixels; with 4 or less its inner and outer edges coincide and
            // it has no area.
            const std::array<CPoint, 6> lightFace{{
                {L + bw + 2 * w, B - bw},
                {L + bw + 2 * w, T + bw + 2 * w},
                {R - bw, T + bw + 2 * w},
                {R - g + w, T + g + w},
                {L + g + w, T + g + w},
                {L + g + w, B - g + w},
            }};
            FillPolygon(canvas, lightFace, bevel);
            // The right and bottom counterpart, also bv - w wide and without area for a bevel of 4
            // or less.
            const std::array<CPoint, 6> dark{{
                {L + bw + 2 * w - 1, B - bw},
                {R - bw, B - bw},
                {R - bw, T + bw + 2 * w - 1},
                {R - g + w, T + g + w - 1},
                {R - g + w, B - g + w},
                {L + g + w - 1, B - g + w},
            }};
            FillPolygon(canvas, dark, kBlack);
            // A thin line just inside the border at the bottom and right, which still marks that
            // edge when the strip above has no area.
            canvas.SelectPen(CPen::Solid(0, kBlack));
            canvas.MoveTo(L + bw + w, B - bw - 1);
            canvas.LineTo(R - bw - 1, B - bw - 1);
            canvas.LineTo(R - bw - 1, T + bw + w - 1);
        }
    }

    // Text bands: band 1 shows the off or on look, bands 2 to 5 their own.
    const int n = std::clamp<int>(m_nNumLines, 0, 5);
    if (n == 0) {
        return;
    }
    struct Band {
        COLORREF back;
        COLORREF text;
        // Points at the member string, so a paint copies no text; the table does not outlive this
        // call.
        const std::string* caption;
    };
    const std::array<Band, 5> bands{{
        pressed ? Band{m_clrBackOn, m_clrTextOn, &m_strTextOn}
                : Band{m_clrBackColor, m_clrTextOff, &m_strTextOff},
        {m_clrBack2, m_clrText2, &m_strText2},
        {m_clrBack3, m_clrText3, &m_strText3},
        {m_clrBack4, m_clrText4, &m_strText4},
        {m_clrBack5, m_clrText5, &m_strText5},
    }};
    const CRect area = m_rcText;
    // Whole pixels only, so a remainder stays as face colour at the bottom. In the released
    // example the height of 21 with two lines gives h = 10.
    const int h = (area.bottom - area.top) / n;
    for (int i = 1; i <= n; ++i) {
        const Band& band = bands[static_cast<size_t>(i - 1)];
        // The 1 added at the top leaves a line of face colour between bands: with h = 10 and a top
        // of 10, band 1 runs from 11 to 20 and band 2 from 21 to 30.
        const CRect rect{area.left + 1, area.top + h * (i - 1) + 1, area.right - 1, area.top + h * i};
        Fill(canvas, rect.left, rect.top, rect.right, rect.bottom, band.back);
        if (!band.caption->empty()) {
            canvas.SetTextColor(band.text);
            canvas.SetBkMode(BkMode::Transparent);
            canvas.DrawText(*band.caption, rect, DT_CENTER | DT_VCENTER | DT_WORDBREAK);
        }
    }
}

// Uses the off border, the stock back colour and the off caption whatever the pressed state, so a
// press does not alter the slider's look.
void CLumox12Ctrl::DrawSlider(CCanvas& canvas, const CRect& bounds) {
    const int L = bounds.left;
    const int T = bounds.top;
    const int R = bounds.right;
    const int B = bounds.bottom;
    const COLORREF face = m_clrBackColor;
    const int bw = m_nBorderWidthOff;
    const COLORREF bevel = BevelColor(face);
    const COLORREF dark = DarkColor(face);
    m_rcBounds = bounds;

    if (bw > 0) {
        Fill(canvas, L, T, R + 1, B + 1, m_clrBorderOff);
    }
    if (bw > 1) {
        canvas.SelectPen(CPen::Solid(0, kLightGrey));
        // Light along the left and top and black along the right and bottom, the reverse of the
        // line in DrawBanded, so this border looks raised where the button's looks sunken.
        canvas.MoveTo(L + bw - 1, B - bw);
        canvas.LineTo(L + bw - 1, T + bw - 1);
        canvas.LineTo(R - bw, T + bw - 1);
        canvas.SelectPen(CPen::Solid(0, kBlack));
        canvas.LineTo(R - bw, B - bw);
        canvas.LineTo(L + bw - 2, B - bw);
    }
    m_rcText = {L + bw + 2, T + bw + 2, R - bw - 1, B - bw - 1};
    Fill(canvas, L + bw, T + bw, R - bw + 1, B - bw + 1, face);

    // The groove, then the knob in the middle of it.
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    // Keeps the knob 2 pixels clear of the border, or 3 from the edge when there is none.
    const int inset = bw == 0 ? 3 : bw + 2;
    if (m_nStyle == 1) {
        const int x0 = ((L + bw) + (R - bw)) / 2;
        Fill(canvas, x0 - 1, T + bw + 5, x0 + 2, B - bw - 3, bevel);
        // Narrower than the light strip and ending 2 pixels sooner, so light remains visible at
        // the right and bottom and the groove looks cut in.
        Fill(canvas, x0 - 1, T + bw + 4, x0 + 1, B - bw - 5, dark);
        left = L + inset;
        right = R - inset;
        const int y0 = ((T + bw) + (B - bw)) / 2;
        top = y0 - 7;
        bottom = y0 + 7;
        // Across the groove the knob is cut to 18 pixels, or 19 when the excess is odd, and stays
        // centred. A control 40 wide with a border of 4 leaves 6 to 34, so d = 5 and the knob
        // spans 11 to 29. A narrower one keeps what room there is.
        if (right - left > 18) {
            const int d = (right - left - 18) / 2;
            left += d;
            right -= d;
        }
    } else {
        const int y0 = ((T + bw) + (B - bw)) / 2;
        Fill(canvas, L + bw + 5, y0 - 1, R - bw - 3, y0 + 2, bevel);
        Fill(canvas, L + bw + 4, y0 - 1, R - bw - 5, y0 + 1, dark);
        // The same knob turned by a quarter: fixed at 14 pixels along the groove and limited to
        // about 18 across it.
        top = T + inset;
        bottom = B - inset;
        const int x0 = ((L + bw) + (R - bw)) / 2;
        left = x0 - 7;
        right = x0 + 7;
        if (bottom - top > 18) {
            const int d = (bottom - top - 18) / 2;
            top += d;
            bottom -= d;
        }
    }
    // The knob's body is filled first; the light and dark edges below are laid around it.
    Fill(canvas, left + 2, top + 2, right - 1, bottom - 1, face);
    const std::array<CPoint, 6> light{{
        {left, bottom},
        {left, top},
        {right, top},
        {right - 2, top + 2},
        {left + 2, top + 2},
        {left + 2, bottom - 2},
    }};
    FillPolygon(canvas, light, bevel);
    const std::array<CPoint, 6> shadow{{
        {left - 1, bottom},
        {right, bottom},
        {right, top - 1},
        {right - 2, top + 1},
        {right - 2, bottom - 2},
        {left + 1, bottom - 2},
    }};
    FillPolygon(canvas, shadow, kBlack);

    // The caption: down the groove one character a line, or along it at the right.
    canvas.SelectFont(StockFontSpec());
    if (m_strTextOff.empty()) {
        return;
    }
    canvas.SetTextColor(m_clrTextOff);
    canvas.SetBkMode(BkMode::Transparent);
    CRect rect{m_rcText.left + 1, m_rcText.top + 1, m_rcText.right - 1, m_rcText.bottom - 1};
    if (m_nStyle == 1) {
        rect.left -= 2;
        // Lines are set one pixel closer than the font's height, so a height of 14 moves y by 13.
        const int step = canvas.GetTextMetrics().height - 1;
        int y = rect.top;
        for (const char c : m_strTextOff) {
            // Characters that would start below the rectangle are dropped.
            if (y > rect.bottom) {
                break;
            }
            canvas.DrawText(std::string_view(&c, 1), CRect{rect.left, y, rect.right, rect.bottom},
                            DT_LEFT | DT_TOP);
            // A font less than two pixels high would never reach the bottom.
            y += std::max(step, 1);
        }
    } else {
        rect.bottom += 3;
        canvas.DrawText(m_strTextOff, rect, DT_RIGHT | DT_BOTTOM | DT_SINGLELINE);
    }
}

// ---- Window events

void CLumox12Ctrl::paintEvent(QPaintEvent* /*event*/) {
    // The painter must outlive the canvas that draws through it, which the order of these two
    // declarations ensures.
    QPainter painter(this);
    CQtCanvas canvas(painter);
    OnDraw(canvas, CRect{0, 0, width(), height()});
}

void CLumox12Ctrl::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    // Two separate states: m_bPressed selects the pressed look, m_bButtonDown says that a release
    // may count as a click. Qt sends the release to the widget that took the press, even when the
    // pointer has left it.
    m_bPressed = 1;
    m_bButtonDown = true;
    InvalidateControl();
    event->accept();
}

// For two quick clicks Qt sends press, release, double click, release, so both releases emit
// Click. The QWidget version would call mousePressEvent and bring up the pressed look, which is
// why the left button does not go there.
void CLumox12Ctrl::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QWidget::mouseDoubleClickEvent(event);
        return;
    }
    // The second press of a double click counts for the Click its release
    // gives, without the pressed look.
    m_bButtonDown = true;
    event->accept();
}

void CLumox12Ctrl::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    // The look is reset for a release outside the control as well; only the Click depends on the
    // position.
    m_bPressed = 0;
    InvalidateControl();
    event->accept();
    // Read and cleared in one step before the signal, so a slot that comes back to this control
    // finds the press already over.
    const bool wasDown = std::exchange(m_bButtonDown, false);
    if (wasDown && rect().contains(event->position().toPoint())) {
        // The last act of the handler: no member is used after the slots have run.
        Q_EMIT Click();
    }
}

void CLumox12Ctrl::changeEvent(QEvent* event) {
    // A disabled widget gets no mouse events, so the release that would end the press may never
    // arrive. Without this the control would stay drawn as pressed and a later release could count
    // as a click.
    if (event->type() == QEvent::EnabledChange && !isEnabled() && (m_bPressed != 0 || m_bButtonDown)) {
        m_bPressed = 0;
        m_bButtonDown = false;
        InvalidateControl();
    }
    QWidget::changeEvent(event);
}
