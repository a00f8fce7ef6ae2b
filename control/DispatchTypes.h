#pragma once

#include <cstdint>
#include <string>
#include <variant>

// Result codes, member ids and values of the control's dispatch interface,
// with the system's numbers, so hosts and stored files agree with it.

using HRESULT = int32_t;

constexpr HRESULT MakeHResult(uint32_t code) {
    return static_cast<HRESULT>(code);
}
constexpr bool Succeeded(HRESULT hr) {
    return hr >= 0;
}
constexpr bool Failed(HRESULT hr) {
    return hr < 0;
}

inline constexpr HRESULT S_OK = 0;
inline constexpr HRESULT S_FALSE = 1;
inline constexpr HRESULT E_NOTIMPL = MakeHResult(0x80004001);
inline constexpr HRESULT E_FAIL = MakeHResult(0x80004005);
inline constexpr HRESULT E_INVALIDARG = MakeHResult(0x80070057);
inline constexpr HRESULT DISP_E_MEMBERNOTFOUND = MakeHResult(0x80020003);
inline constexpr HRESULT DISP_E_TYPEMISMATCH = MakeHResult(0x80020005);
inline constexpr HRESULT DISP_E_OVERFLOW = MakeHResult(0x8002000A);
inline constexpr HRESULT DISP_E_BADPARAMCOUNT = MakeHResult(0x8002000E);
// A property that cannot be read now (FontSize outside user mode).
inline constexpr HRESULT CTL_E_GETNOTSUPPORTED = MakeHResult(0x800A018A);
// A property that cannot be written (hWnd).
inline constexpr HRESULT CTL_E_SETNOTSUPPORTED = MakeHResult(0x800A017F);
inline constexpr HRESULT CLASS_E_CLASSNOTAVAILABLE = MakeHResult(0x80040111);
inline constexpr HRESULT SELFREG_E_TYPELIB = MakeHResult(0x80040200);
inline constexpr HRESULT SELFREG_E_CLASS = MakeHResult(0x80040201);

using DISPID = int32_t;

// The stock members every control of this kind offers.
inline constexpr DISPID DISPID_BACKCOLOR = -501;
inline constexpr DISPID DISPID_FONT = -512;
inline constexpr DISPID DISPID_ENABLED = -514;
inline constexpr DISPID DISPID_HWND = -515;
inline constexpr DISPID DISPID_ABOUTBOX = -552;
inline constexpr DISPID DISPID_CLICK = -600;

// The stock font: face, size in points (in ten-thousandths of a point, as
// the system's currency type holds it), weight and style.
struct CStockFont {
    std::string face = "MS Sans Serif";
    int64_t size = 80000;  // 8 points
    int16_t weight = 400;
    bool italic = false;
    bool underline = false;
    bool strikethrough = false;
    bool operator==(const CStockFont&) const = default;
};

// One value passed through the dispatch interface: a short, a long (colours
// travel as longs), a boolean, a float, a text (Windows-1252 bytes), the
// stock font, or a window handle; empty for no value.
using CDispValue =
    std::variant<std::monostate, bool, int16_t, int32_t, int64_t, float, std::string, CStockFont>;

// Conversions of a passed value to a member's type, as the system's dispatch
// converts arguments: whole numbers (and booleans, true being -1) into a
// short or long when they fit, else DISP_E_OVERFLOW; a float into a whole
// number rounded to the nearest; numbers into a float; numbers into a
// boolean (not 0 is true). A text, a font or no value converts only to its
// own type: DISP_E_TYPEMISMATCH. The target is unchanged on failure.
HRESULT DispToShort(const CDispValue& value, int16_t& out);
HRESULT DispToLong(const CDispValue& value, int32_t& out);
HRESULT DispToFloat(const CDispValue& value, float& out);
HRESULT DispToBool(const CDispValue& value, bool& out);
