#pragma once

#include <array>
#include <cstdint>

#include "drawing/ColorRef.h"

// Flag of a palette entry that keeps its own slot in the system palette.
inline constexpr uint8_t PC_NOCOLLAPSE = 0x04;

struct CPaletteEntry {
    uint8_t red = 0;
    uint8_t green = 0;
    uint8_t blue = 0;
    uint8_t flags = 0;
    bool operator==(const CPaletteEntry&) const = default;
};

// A logical palette of 256 entries.
class CPalette {
public:
    static constexpr int kSize = 256;

    CPalette() = default;
    explicit CPalette(const std::array<CPaletteEntry, kSize>& entries) : m_entries(entries) {}

    const CPaletteEntry& Entry(int index) const { return m_entries.at(static_cast<size_t>(index)); }
    const std::array<CPaletteEntry, kSize>& Entries() const { return m_entries; }
    // The entry's colour as RGB.
    COLORREF EntryColor(int index) const;
    // The index of the entry nearest to c (smallest squared distance; the
    // lowest index among equals).
    int GetNearestPaletteIndex(COLORREF c) const;
    // c as RGB: a palette index (0x010000nn) takes entry nn's colour, a
    // palette-relative value (0x02BBGGRR) the nearest entry's, other values
    // their own red, green and blue.
    COLORREF Resolve(COLORREF c) const;

private:
    std::array<CPaletteEntry, kSize> m_entries{};
};
