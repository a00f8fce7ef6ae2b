/*
 * Builds a day palette of 256 entries and a night palette dimmed from it, and tracks the current
 * one by a pointer into the object's own two optionals. InitScreenPalette has to find a palette
 * device first: until it sets m_current, both select methods return 0 and colours pass through
 * unchanged. Colours are matched against the day palette and stored as indices. Since night
 * entries sit at the same positions, a stored index shows the dimmed colour once the night palette
 * is selected.
 */
#include "drawing/CScreenPalettes.h"

#include <algorithm>

namespace {

// COLORREF keeps red in the low byte, so 0x000080 is a dark red. With 20 static colours the first
// ten go to entries 0 to 9 and the last ten to 246 to 255.
constexpr COLORREF kStdColors[] = {
    0x000000, 0x000080, 0x008000, 0x008080, 0x800000, 0x800080, 0x808000, 0xC0C0C0, 0xC0DCC0, 0xF0CAA6,
    0xF0FBFF, 0xA4A0A0, 0x808080, 0x0000FF, 0x00FF00, 0x00FFFF, 0xFF0000, 0xFF00FF, 0xFFFF00, 0xFFFFFF,
};

// The fixed colours from entry 135 on, as red, green, blue.
constexpr uint8_t kFixedFrom135[][3] = {
    {0, 170, 255}, {0, 96, 192},  {0, 192, 48},  {0, 192, 96},   {96, 0, 192},    {170, 170, 255},
    {96, 96, 192}, {96, 192, 0},  {96, 192, 96}, {96, 192, 192}, {255, 170, 255}, {192, 0, 96},
    {192, 96, 0},  {192, 96, 48}, {192, 96, 96}, {192, 96, 192}, {192, 192, 96},
};

// The seven ramps of 13 steps from entry 152 on: which of red, green and
// blue each one raises.
constexpr bool kRamps[][3] = {
    {true, false, false}, {false, true, false}, {false, false, true}, {true, false, true},
    {true, true, false},  {false, true, true},  {true, true, true},
};

// The brightest step is 13 * 19 = 247, which still fits a byte. Seven ramps of 13 fill entries 152
// to 242.
constexpr int kRampSteps = 13;
constexpr int kRampStep = 19;

void SetColour(CPaletteEntry& e, int r, int g, int b) {
    e.red = static_cast<uint8_t>(r);
    e.green = static_cast<uint8_t>(g);
    e.blue = static_cast<uint8_t>(b);
}

void SetColour(CPaletteEntry& e, COLORREF c) {
    SetColour(e, GetRValue(c), GetGValue(c), GetBValue(c));
}

bool HasPaletteDevice(const CDisplayCaps& caps) {
    return caps.sizePalette == CPalette::kSize;
}

}  // namespace

COLORREF StdColor(int index) {
    // DayPaletteEntries relies on this range check: with more than 20 static colours it asks for
    // indices past the table, and from the top end also for negative ones.
    if (index < 0 || index >= static_cast<int>(std::size(kStdColors))) {
        return 0;
    }
    return kStdColors[index];
}

int ColorLevel(int level) {
    switch (level) {
        case 0:
            return 0;
        case 1:
            return 64;
        case 2:
            return 128;
        case 3:
            return 192;
        default:
            return 255;
    }
}

std::array<CPaletteEntry, CPalette::kSize> DayPaletteEntries(int numColors) {
    std::array<CPaletteEntry, CPalette::kSize> entries{};
    // Half of the static colours at each end; a display claiming more than
    // the palette holds keeps the whole palette for them.
    const int h = std::clamp(numColors / 2, 0, CPalette::kSize / 2);
    for (int i = 0; i < h; ++i) {
        SetColour(entries[static_cast<size_t>(i)], StdColor(i));
        entries[static_cast<size_t>(i)].flags = i == 0 ? 0 : PC_NOCOLLAPSE;
    }
    // A 5-level colour cube, blue varying fastest.
    for (int i = h, n = 0; i <= 255 - h; ++i, ++n) {
        CPaletteEntry& e = entries[static_cast<size_t>(i)];
        // With 20 static colours h is 10, so entry 41 has n = 31 and becomes 64, 64, 64. The 125
        // cube colours then end at entry 134; the remainders keep later n in range until the fixed
        // colours overwrite those entries.
        SetColour(e, ColorLevel((n / 25) % 5), ColorLevel((n / 5) % 5), ColorLevel(n % 5));
        e.flags = PC_NOCOLLAPSE;
    }
    // From here to entry 245 only colours are replaced; the flags set above stay, because
    // SetColour does not touch them.
    SetColour(entries[18], 0, 0, 160);
    for (size_t k = 0; k < std::size(kFixedFrom135); ++k) {
        SetColour(entries[135 + k], kFixedFrom135[k][0], kFixedFrom135[k][1], kFixedFrom135[k][2]);
    }
    for (size_t ramp = 0; ramp < std::size(kRamps); ++ramp) {
        for (int k = 1; k <= kRampSteps; ++k) {
            const int v = kRampStep * k;
            CPaletteEntry& e = entries[152 + ramp * kRampSteps + static_cast<size_t>(k - 1)];
            SetColour(e, kRamps[ramp][0] ? v : 0, kRamps[ramp][1] ? v : 0, kRamps[ramp][2] ? v : 0);
        }
    }
    SetColour(entries[243], 160, 160, 0);
    SetColour(entries[244], 0, 160, 160);
    SetColour(entries[245], 0, 160, 0);
    // Written last so the upper static colours win over ramps and fixed entries when h is above
    // 10. Entry 255 takes StdColor(19), white.
    for (int i = 255; i >= 256 - h; --i) {
        SetColour(entries[static_cast<size_t>(i)], StdColor(i - 236));
        entries[static_cast<size_t>(i)].flags = PC_NOCOLLAPSE;
    }
    entries[255].flags = 0;
    return entries;
}

std::array<CPaletteEntry, CPalette::kSize> NightPaletteEntries(const CPalette& day, int level) {
    int percent = 50;
    switch (level) {
        case 0:
            percent = 65;
            break;
        case 2:
            percent = 30;
            break;
        case 3:
            percent = 20;
            break;
        default:
            break;
    }
    std::array<CPaletteEntry, CPalette::kSize> entries = day.Entries();
    for (CPaletteEntry& e : entries) {
        // The product is computed as int, so it cannot overflow a byte before the division: 255 at
        // 65 percent gives 16575 / 100 = 165.
        SetColour(e, e.red * percent / 100, e.green * percent / 100, e.blue * percent / 100);
    }
    return entries;
}

CScreenPalettes::CScreenPalettes(const CScreenPalettes& other) {
    *this = other;
}

CScreenPalettes& CScreenPalettes::operator=(const CScreenPalettes& other) {
    if (this == &other) {
        return *this;
    }
    m_day = other.m_day;
    m_night = other.m_night;
    if (other.m_current == nullptr) {
        m_current = nullptr;
    } else {
        // The choice is carried over, not the pointer, which would refer to the other object's
        // palette. The optionals must be copied before their addresses are taken.
        m_current = other.m_current == other.Day() ? Day() : Night();
    }
    return *this;
}

void CScreenPalettes::InitScreenPalette(const CDisplayCaps& caps) {
    // Cleared first, so a display without a palette leaves none in use even if an earlier call
    // built one.
    m_current = nullptr;
    if (CreateDayPalette(caps) != 0) {
        m_current = Day();
    }
}

int CScreenPalettes::CreateDayPalette(const CDisplayCaps& caps) {
    if (!HasPaletteDevice(caps)) {
        return 0;
    }
    // Noted before emplace destroys the old palette, so m_current can be pointed at the new one.
    const bool wasCurrent = m_current != nullptr && m_current == Day();
    m_day.emplace(DayPaletteEntries(caps.numColors));
    if (wasCurrent) {
        m_current = Day();
    }
    return 1;
}

int CScreenPalettes::CreateNightPalette(const CDisplayCaps& caps, int level) {
    if (!HasPaletteDevice(caps)) {
        return 0;
    }
    const bool wasCurrent = IsNight();
    // Dims the day palette as it is now; after rebuilding the day palette, the night one keeps its
    // old colours until it is built again. Without a day palette a default CPalette is dimmed.
    m_night.emplace(NightPaletteEntries(m_day ? *m_day : CPalette(), level));
    if (wasCurrent) {
        m_current = Night();
    }
    return 1;
}

int CScreenPalettes::SelectNightPalette() {
    if (!InUse() || !m_night) {
        return 0;
    }
    m_current = Night();
    return 1;
}

int CScreenPalettes::SelectDayPalette() {
    if (!InUse() || !m_day) {
        return 0;
    }
    m_current = Day();
    return 1;
}

COLORREF CScreenPalettes::NearestPaletteColor(int r, int g, int b) const {
    if (!InUse() || !m_day) {
        return RGB(r, g, b);
    }
    // This is a bare index; it needs MakePaletteIndex before it can be told from an RGB colour.
    return static_cast<COLORREF>(m_day->GetNearestPaletteIndex(RGB(r, g, b)));
}

COLORREF CScreenPalettes::MakePaletteIndex(COLORREF v) const {
    // Index 41 becomes 0x01000029.
    return InUse() ? (0x01000000u | (v & 0xFFFFu)) : v;
}

COLORREF CScreenPalettes::ToPaletteColor(COLORREF c) const {
    // Without this test an index value such as 0x01000029 would be taken for a red of 41 and
    // matched again.
    if ((c & 0x0F000000u) != 0) {
        return c;
    }
    return MakePaletteIndex(NearestPaletteColor(GetRValue(c), GetGValue(c), GetBValue(c)));
}

CBrush CScreenPalettes::GetViewBackgroundBrush() const {
    // With no palette in use IsNight is false, so the background is white and the control text
    // black.
    return CBrush::Stock(IsNight() ? StockBrush::Black : StockBrush::White);
}

COLORREF CScreenPalettes::GetControlTextColor() const {
    return IsNight() ? 0xC0C0C0 : 0x000000;
}
