#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string>

#include "drawing/ColorRef.h"

// Device-pixel rectangle; right and bottom lie just outside it, as the key
// geometry counts them.
struct CRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    bool IsEmpty() const { return right <= left || bottom <= top; }
    // Shrinks (d > 0) or grows (d < 0) the rectangle by d on every side.
    CRect Deflated(int d) const { return {left + d, top + d, right - d, bottom - d}; }
    CRect Offset(int dx, int dy) const { return {left + dx, top + dy, right + dx, bottom + dy}; }
    bool Contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
    bool operator==(const CRect&) const = default;
};

struct CPoint {
    int x = 0;
    int y = 0;
    bool operator==(const CPoint&) const = default;
};

struct CSize {
    int cx = 0;
    int cy = 0;
    bool operator==(const CSize&) const = default;
};

enum class StockBrush { White, LtGray, Gray, DkGray, Black, Null };
enum class StockPen { White, Black, Null };

// A brush: solid in a colour, or the null brush (fills nothing). A stock
// brush keeps its stock name, so a recording tells it from a solid brush of
// the same colour.
struct CBrush {
    enum class Kind { Null, Solid };
    Kind kind = Kind::Null;
    COLORREF colour = 0;
    std::optional<StockBrush> stock;

    static CBrush Solid(COLORREF colour) { return {Kind::Solid, colour, std::nullopt}; }
    static CBrush Stock(StockBrush which);
    bool operator==(const CBrush&) const = default;
};

// A pen: solid of a width (0 and 1 both draw one pixel) in a colour, or the
// null pen (draws no outline).
struct CPen {
    enum class Kind { Null, Solid };
    Kind kind = Kind::Null;
    int width = 0;
    COLORREF colour = 0;
    std::optional<StockPen> stock;

    static CPen Solid(int width, COLORREF colour) { return {Kind::Solid, width, colour, std::nullopt}; }
    static CPen Stock(StockPen which);
    bool operator==(const CPen&) const = default;
};

enum class BkMode { Transparent = 1, Opaque = 2 };
enum class PolyFillMode { Alternate = 1, Winding = 2 };

// Raster operations of PatBlt, with the system's codes.
enum class RasterOp : uint32_t {
    PatCopy = 0x00F00021,
    PatInvert = 0x005A0049,
    DstInvert = 0x00550009,
    Blackness = 0x00000042,
    Whiteness = 0x00FF0062,
};

// Font weights.
inline constexpr int FW_NORMAL = 400;
inline constexpr int FW_SEMIBOLD = 600;
inline constexpr int FW_BOLD = 700;

// A font as the key views ask for it. Height: negative is the character (em)
// height, positive the cell height including internal leading, 0 the face's
// usual size. Width 0 keeps the face's own proportions.
struct CFontSpec {
    std::string face;
    int height = 0;
    int width = 0;
    int weight = FW_NORMAL;
    bool operator==(const CFontSpec&) const = default;
};

// What a font measures on a canvas.
struct CTextMetrics {
    int height = 0;  // ascent + descent
    int ascent = 0;
    int descent = 0;
    int internalLeading = 0;
    int aveCharWidth = 0;
    int maxCharWidth = 0;
    bool operator==(const CTextMetrics&) const = default;
};

// DrawText format flags, with the system's values.
inline constexpr unsigned DT_TOP = 0x0000;
inline constexpr unsigned DT_LEFT = 0x0000;
inline constexpr unsigned DT_CENTER = 0x0001;
inline constexpr unsigned DT_RIGHT = 0x0002;
inline constexpr unsigned DT_VCENTER = 0x0004;
inline constexpr unsigned DT_BOTTOM = 0x0008;
inline constexpr unsigned DT_WORDBREAK = 0x0010;
inline constexpr unsigned DT_SINGLELINE = 0x0020;
inline constexpr unsigned DT_EXPANDTABS = 0x0040;
inline constexpr unsigned DT_NOCLIP = 0x0100;
inline constexpr unsigned DT_CALCRECT = 0x0400;
inline constexpr unsigned DT_NOPREFIX = 0x0800;
