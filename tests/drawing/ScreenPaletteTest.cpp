/*
 * Checks the 256-colour palettes, the stored colours that point into them and the switch between
 * day and night. InitScreenPalette sets the object up for a display and, on a palette display,
 * makes the day palette; a night palette has to be created before it can be selected. A stored
 * colour is 0x01 in the top byte plus the index of a day entry, and the current palette resolves
 * it, so night dims the screen without changing stored values. The last test covers the free
 * functions, which act on the palettes a scope object puts in place.
 */
#include "drawing/ScreenPalette.h"

#include <gtest/gtest.h>

namespace {

// Takes ints so the tables need no casts. The default flag suits the day entries checked below
// except 0 and 255, which pass 0.
CPaletteEntry Entry(int r, int g, int b, uint8_t flags = PC_NOCOLLAPSE) {
    return {static_cast<uint8_t>(r), static_cast<uint8_t>(g), static_cast<uint8_t>(b), flags};
}

CScreenPalettes PaletteDisplay() {
    CScreenPalettes palettes;
    palettes.InitScreenPalette(CDisplayCaps::Palette256());
    return palettes;
}

TEST(ScreenPaletteTest, StandardColoursAndLevels) {
    EXPECT_EQ(StdColor(0), 0x000000u);
    EXPECT_EQ(StdColor(9), 0xF0CAA6u);
    EXPECT_EQ(StdColor(13), 0x0000FFu);
    EXPECT_EQ(StdColor(19), 0xFFFFFFu);
    // An index outside 0 to 19 gives black, on either side.
    EXPECT_EQ(StdColor(20), 0u);
    EXPECT_EQ(StdColor(-1), 0u);
    // Levels go up by 64; index 4 gives 255, as 256 would not fit a byte, and the indexes 5 and -1
    // give 255 too.
    const int levels[] = {0, 64, 128, 192, 255, 255};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(ColorLevel(i), levels[i]) << i;
    }
    EXPECT_EQ(ColorLevel(-1), 255);
}

TEST(ScreenPaletteTest, DayPaletteOfATwentyColourDisplay) {
    const CScreenPalettes palettes = PaletteDisplay();
    // ASSERT, because the next line dereferences the pointer.
    ASSERT_NE(palettes.Day(), nullptr);
    const CPalette& day = *palettes.Day();
    struct Case {
        int index;
        CPaletteEntry entry;
    };
    // The cube starts at entry 10 with n = 25 * red + 5 * green + blue, each a level from 0 to 4.
    // Entry 16 has n = 6, so green and blue are 1, which is 64. Entry 18 would be (0, 64, 192) by
    // this rule, but a fixed colour replaces it. The ramps take 13 entries each in steps of 19:
    // 152 + 12 = 164 holds 13 * 19 = 247, and the seventh ends at 152 + 7 * 13 - 1 = 242.
    const Case cases[] = {
        {0, Entry(0, 0, 0, 0)},         {1, Entry(0x80, 0, 0)},
        {9, Entry(0xA6, 0xCA, 0xF0)},   {10, Entry(0, 0, 0)},  // the colour cube starts
        {11, Entry(0, 0, 64)},                                 // blue fastest
        {16, Entry(0, 64, 64)},                                // n = 6
        {18, Entry(0, 0, 160)},                                // fixed over the cube
        {35, Entry(64, 0, 0)},                                 // n = 25
        {134, Entry(255, 255, 255)},                           // n = 124
        {135, Entry(0, 170, 255)},      {151, Entry(192, 192, 96)},
        {152, Entry(19, 0, 0)},                                   // the red ramp
        {164, Entry(247, 0, 0)},        {191, Entry(19, 0, 19)},  // magenta
        {217, Entry(0, 19, 19)},                                  // cyan
        {242, Entry(247, 247, 247)},                              // the grey ramp's last step
        {243, Entry(160, 160, 0)},      {245, Entry(0, 160, 0)},
        {246, Entry(0xFF, 0xFB, 0xF0)}, {247, Entry(0xA0, 0xA0, 0xA4)},
        {248, Entry(0x80, 0x80, 0x80)}, {249, Entry(255, 0, 0)},
        {250, Entry(0, 255, 0)},        {251, Entry(255, 255, 0)},
        {252, Entry(0, 0, 255)},        {253, Entry(255, 0, 255)},
        {254, Entry(0, 255, 255)},      {255, Entry(255, 255, 255, 0)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(day.Entry(c.index), c.entry) << "entry " << c.index;
    }
}

TEST(ScreenPaletteTest, NightPalettesDimEveryEntryByTheLevel) {
    CScreenPalettes palettes = PaletteDisplay();
    struct Case {
        int level;
        uint8_t white;
    };
    // Level 1 halves white and drops the fraction, 255 to 127. Level 7 gives the same result as
    // level 1.
    const Case cases[] = {{0, 165}, {1, 127}, {2, 76}, {3, 51}, {7, 127}};
    for (const Case& c : cases) {
        ASSERT_EQ(palettes.CreateNightPalette(CDisplayCaps::Palette256(), c.level), 1);
        EXPECT_EQ(palettes.Night()->Entry(255), Entry(c.white, c.white, c.white, 0)) << c.level;
        EXPECT_EQ(palettes.Night()->Entry(246).flags, PC_NOCOLLAPSE);
    }
    // The palette left by the loop is that of level 7, so the blue of 160 is halved to 80.
    EXPECT_EQ(palettes.Night()->Entry(18), Entry(0, 0, 80));
}

// With no palette the selecting and creating calls answer 0 and colours pass through unchanged, so
// the same calls serve both kinds of display.
TEST(ScreenPaletteTest, ATrueColourDisplayUsesNoPalette) {
    CScreenPalettes palettes;
    EXPECT_EQ(palettes.SelectNightPalette(), 0);  // before set-up
    palettes.InitScreenPalette(CDisplayCaps::TrueColour());
    EXPECT_EQ(palettes.Current(), nullptr);
    EXPECT_EQ(palettes.CreateNightPalette(CDisplayCaps::TrueColour(), 3), 0);
    EXPECT_EQ(palettes.SelectNightPalette(), 0);
    EXPECT_EQ(palettes.SelectDayPalette(), 0);
    EXPECT_EQ(palettes.ToPaletteColor(0x123456), 0x123456u);
    EXPECT_EQ(palettes.NearestPaletteColor(1, 2, 3), 0x030201u);
    EXPECT_EQ(palettes.MakePaletteIndex(0x123456), 0x123456u);
    EXPECT_EQ(palettes.GetViewBackgroundBrush(), CBrush::Stock(StockBrush::White));
    EXPECT_EQ(palettes.GetControlTextColor(), 0u);
}

TEST(ScreenPaletteTest, APaletteDisplayStoresColoursAsTheNearestDayEntry) {
    CScreenPalettes palettes = PaletteDisplay();
    // 0x12 is entry 18, the fixed blue of 160. A blue of 158 is only 2 away from it, while the
    // cube's nearest blues are 128 and 192.
    EXPECT_EQ(palettes.ToPaletteColor(RGB(0, 0, 160)), 0x01000012u);
    EXPECT_EQ(palettes.ToPaletteColor(RGB(0, 0, 158)), 0x01000012u);
    // Grey 128 is both cube entry 72 and static entry 248: the first wins.
    EXPECT_EQ(palettes.ToPaletteColor(RGB(0x80, 0x80, 0x80)), 0x01000000u + 72);
    // Only the low 16 bits are kept as the index: 0x12345 becomes 0x2345.
    EXPECT_EQ(palettes.MakePaletteIndex(0x12345), 0x01002345u);
    // Values already special are left alone, so mapping twice is harmless.
    for (const COLORREF c : {0x000000u, 0x0000FFu, 0x123456u, 0xC0C0C0u}) {
        const COLORREF once = palettes.ToPaletteColor(c);
        EXPECT_EQ(once & 0xFF000000u, 0x01000000u);
        EXPECT_EQ(palettes.ToPaletteColor(once), once);
    }
    // A top byte of 0x02 also counts as special and comes back unchanged.
    EXPECT_EQ(palettes.ToPaletteColor(0x02123456), 0x02123456u);
    // The night palette being current changes no stored colour.
    palettes.CreateNightPalette(CDisplayCaps::Palette256(), 3);
    ASSERT_EQ(palettes.SelectNightPalette(), 1);
    EXPECT_EQ(palettes.ToPaletteColor(RGB(0, 0, 160)), 0x01000012u);
}

TEST(ScreenPaletteTest, DayAndNightSwitchTheScreensColours) {
    CScreenPalettes palettes = PaletteDisplay();
    EXPECT_EQ(palettes.SelectNightPalette(), 0);  // not built yet: stays day
    EXPECT_EQ(palettes.Current(), palettes.Day());
    palettes.CreateNightPalette(CDisplayCaps::Palette256(), 0);
    ASSERT_EQ(palettes.SelectNightPalette(), 1);
    EXPECT_EQ(palettes.Current(), palettes.Night());
    EXPECT_EQ(palettes.GetViewBackgroundBrush(), CBrush::Stock(StockBrush::Black));
    EXPECT_EQ(palettes.GetControlTextColor(), 0xC0C0C0u);
    // Index 0xFF is the white entry, which level 0 dims to 165; after the switch to day the same
    // stored value gives 255 again.
    EXPECT_EQ(palettes.Current()->Resolve(0x010000FF), RGB(165, 165, 165));
    ASSERT_EQ(palettes.SelectDayPalette(), 1);
    EXPECT_EQ(palettes.Current()->Resolve(0x010000FF), RGB(255, 255, 255));
    EXPECT_EQ(palettes.GetControlTextColor(), 0u);
}

TEST(ScreenPaletteTest, TheProgramsPalettesCanBeReplacedForAScope) {
    // The test needs a start with no palettes in place, or the check after the block could not
    // show that the scope cleaned up.
    ASSERT_EQ(CurrentScreenPalette(), nullptr);
    {
        CScreenPalettes night = PaletteDisplay();
        night.CreateNightPalette(CDisplayCaps::Palette256(), 3);
        night.SelectNightPalette();
        // Declared after the palettes it refers to, so it ends first and they outlive it.
        const CScreenPaletteScope scope(night);
        ASSERT_NE(CurrentScreenPalette(), nullptr);
        EXPECT_EQ(CurrentScreenPalette()->Resolve(0x010000FF), RGB(51, 51, 51));
        EXPECT_EQ(ToPaletteColor(RGB(0, 0, 160)), 0x01000012u);
        EXPECT_EQ(GetViewBackgroundBrush(), CBrush::Stock(StockBrush::Black));
        // The free function switches the object behind the scope, so the text colour asked for
        // next is the day one.
        EXPECT_EQ(SelectDayPalette(), 1);
        EXPECT_EQ(GetControlTextColor(), 0u);
    }
    EXPECT_EQ(CurrentScreenPalette(), nullptr);
    // With the scope gone, colours pass through unchanged as on a true colour display.
    EXPECT_EQ(ToPaletteColor(0x123456), 0x123456u);
}

}  // namespace
