// The design view's geometry: snapping, handle hit tests, the Tool Box cells
// and the values a key hands to its control.
#include <gtest/gtest.h>

#include "editor/shell/design/KeyOperations.h"
#include "editor/shell/design/SnapRect.h"
#include "editor/shell/toolbox/CToolBox.h"
#include "model/keys/CKelvoKey.h"
#include "model/keys/CKeyDefault.h"

namespace {

// Pins the numbers behind placing and sizing keys, by calling the functions directly with no
// editor started. The tests share only the constant grid below and run in any order. Each walks a
// table of inputs and expected results, and a failure names its row by trace or message. A changed
// rounding rule, pointer code or default therefore shows up as one failing row.
struct CSnapCase {
    const char* what;
    CRect rect;
    int code;
    CSnapGrid grid;
    CRect expected;
};

// Steps of 10 both ways, snapping on, grid shown, in an area 1016 wide and 700 high. The width is
// no multiple of 10, so the last grid line inside it is 1010.
constexpr CSnapGrid kGrid10{10, 10, true, true, 1016, 700};

// A move keeps the key's size and rounds its corner to the nearest step, halves going up: 15
// becomes 20. A handle moves only its own edges. A right edge at 1016 would round to 1020, outside
// the area, so it falls back to 1010.
TEST(SnapRectTest, ClampsAndSnapsByPointerCode) {
    const CSnapCase cases[] = {
        {"move to (13, 27)", {13, 27, 93, 67}, 1, kGrid10, {10, 30, 90, 70}},
        {"move to (15, 25)", {15, 25, 95, 65}, 1, kGrid10, {20, 30, 100, 70}},
        {"right handle at the area's edge", {900, 100, 1016, 140}, 6, kGrid10, {900, 100, 1010, 140}},
        {"bottom handle beyond the area", {100, 600, 180, 700}, 7, kGrid10, {100, 600, 180, 700}},
        {"top-left handle", {103, 96, 180, 140}, 2, kGrid10, {100, 100, 180, 140}},
        {"left of the area is clamped", {-15, 20, 65, 60}, 0, kGrid10, {0, 20, 80, 60}},
        {"right of the area is clamped then kept inside",
         {1000, 20, 1080, 60},
         0,
         kGrid10,
         {930, 20, 1010, 60}},
        {"grid hidden: only clamped",
         {13, 27, 93, 67},
         1,
         {10, 10, true, false, 1016, 700},
         {13, 27, 93, 67}},
        {"snap off: only clamped", {13, -4, 93, 36}, 1, {10, 10, false, true, 1016, 700}, {13, 0, 93, 40}},
    };
    for (const CSnapCase& c : cases) {
        SCOPED_TRACE(c.what);
        CRect rect = c.rect;
        // SnapRect changes the rectangle in place, hence the copy of the table's one.
        SnapRect(rect, c.code, c.grid);
        EXPECT_EQ(rect, c.expected);
    }
}

// The point (139, 139) lies inside the key yet gives 7, the bottom handle, since handles win over
// the body's code 1.
TEST(HitTestKeyTest, HandlesComeBeforeTheBody) {
    CKelvoKey key;
    SetKeyRect(key, {100, 100, 180, 140});
    const struct {
        int x;
        int y;
        int code;
    } cases[] = {
        {140, 160, 0}, {120, 120, 1}, {139, 139, 7}, {96, 96, 2},   {140, 100, 9}, {180, 120, 6},
        {100, 120, 8}, {100, 140, 3}, {180, 140, 4}, {180, 100, 5}, {300, 300, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(HitTestKey(key, c.x, c.y), c.code) << c.x << "," << c.y;
    }
}

// The 16-bit limits themselves are kept; 70000 is beyond them and becomes 80 for a width.
TEST(KeyValueOrDefaultTest, OutOfRangeValuesTakeTheirDefaultsInTheKeyToo) {
    CKelvoKey key;
    SetKeyRect(key, {0, 0, 70000, 40});
    EXPECT_EQ(key.m_nWidth, 80);
    const struct {
        int32_t value;
        KeyValueKind kind;
        int16_t expected;
    } cases[] = {
        {70000, KeyValueKind::Width, 80},      {-40000, KeyValueKind::Height, 40},
        {32767, KeyValueKind::Width, 32767},   {-32768, KeyValueKind::X, -32768},
        {99999, KeyValueKind::Action, 2},      {99999, KeyValueKind::NumLines, 1},
        {99999, KeyValueKind::BorderWidth, 4}, {99999, KeyValueKind::BevelWidth, 4},
        {99999, KeyValueKind::FlashMode, 0},   {99999, KeyValueKind::Style, 0},
    };
    for (const auto& c : cases) {
        // The call also overwrites its argument, so both the result and this copy are checked.
        int32_t field = c.value;
        EXPECT_EQ(KeyValueOrDefault(field, c.kind), c.expected);
        EXPECT_EQ(field, c.expected);
    }
}

// Cells are 28 wide but start 27 apart, so neighbours overlap: x = 30 hits cell 1, while y = 30
// still hits the upper row.
TEST(ToolBoxTest, CellsAndNewKeySizes) {
    EXPECT_EQ(CToolBox::GetCellRect(0), (CRect{3, 3, 31, 31}));
    EXPECT_EQ(CToolBox::GetCellRect(6), (CRect{165, 3, 193, 31}));
    EXPECT_EQ(CToolBox::GetCellRect(7), (CRect{3, 30, 31, 58}));
    EXPECT_EQ(CToolBox::GetCellRect(12), (CRect{3, 30, 31, 58}));
    const struct {
        int x;
        int y;
        int cell;
    } hits[] = {{2, 10, -1}, {3, 3, 0}, {29, 30, 0}, {30, 10, 1}, {170, 30, 6}, {171, 10, -1}, {50, 31, -1}};
    for (const auto& h : hits) {
        EXPECT_EQ(CToolBox::HitTestCell(h.x, h.y), h.cell) << h.x << "," << h.y;
    }
    EXPECT_EQ(CToolBox::NewKeySize(nullptr, 14), QSize(80, 80));
    EXPECT_EQ(CToolBox::NewKeySize(nullptr, 1), QSize(80, 40));
    CKeyDefault stored;
    stored.m_graphics.m_nWidth = 120;
    stored.m_graphics.m_nHeight = 60;
    // A stored default's size replaces the 80 by 80 that type 14 gets without one.
    EXPECT_EQ(CToolBox::NewKeySize(&stored, 14), QSize(120, 60));
}

}  // namespace
