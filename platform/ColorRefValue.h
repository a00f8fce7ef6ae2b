#pragma once

#include <cstdint>

// Colours are kept as the system stores them: 0x00BBGGRR. A value with any of
// bits 24 to 27 set is special (0x010000nn names palette entry nn). The
// arithmetic lives here so that code drawing nothing (the key handlers, the
// data model) packs colours the same way as the drawing code unpacks them.
using COLORREF = uint32_t;

constexpr COLORREF RGB(int r, int g, int b) {
    return static_cast<COLORREF>(r & 0xFF) | (static_cast<COLORREF>(g & 0xFF) << 8) |
           (static_cast<COLORREF>(b & 0xFF) << 16);
}
constexpr int GetRValue(COLORREF c) {
    return static_cast<int>(c & 0xFF);
}
constexpr int GetGValue(COLORREF c) {
    return static_cast<int>((c >> 8) & 0xFF);
}
constexpr int GetBValue(COLORREF c) {
    return static_cast<int>((c >> 16) & 0xFF);
}
