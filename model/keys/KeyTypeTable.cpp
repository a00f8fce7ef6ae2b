/*
 * Holds the built-in defaults of the key types and finds the row for a function type id. The rows
 * are constant data in display-independent table order, not sorted by id, so an index computed at
 * compile time maps small ids to row positions. GetKeyTypeDefaults uses that index where it can,
 * searches the rows for other ids and falls back to the first row when nothing matches.
 * KeyTypeTable hands out the same rows as a whole. Nothing here changes at run time, so the
 * functions share no mutable state and can be called in any order.
 */
#include "model/keys/KeyTypeTable.h"

#include <array>

namespace {

// The rows in table order; each look is text, text colour, back colour,
// border colour, border width, bevel width, flash mode.
// clang-format off
constexpr std::array kKeyTypeRows = std::to_array<KeyTypeRow>({
    {0, "", 80, 40, 2, 0, 1, {"", 0x000000, 0x808080, 0x000004, 4, 4, 0}, {"", 0xFFFFFF, 0x808080, 0x808080, 4, 4, 0}},
    {1, "", 60, 50, 1, 0, 1, {"Alert", 0xFFFFFF, 0x000080, 0x808080, 4, 4, 0}, {"Alert", 0xFFFFFF, 0x0000FF, 0xFFFFFF, 4, 3, 0}},
    {120, "", 90, 50, 1, 0, 1, {"Alert Tone Live", 0xFFFFFF, 0x000080, 0x808080, 4, 4, 0}, {"Alert Tone Live", 0xFFFFFF, 0x0000FF, 0xFFFFFF, 4, 3, 0}},
    {2, "", 60, 50, 1, 0, 1, {"All Mute", 0x000000, 0x00C0C0, 0x808080, 4, 4, 0}, {"All Mute", 0x0000FF, 0x00FFFF, 0xFFFFFF, 4, 3, 0}},
    {82, "", 390, 80, 0, 0, 1, {"ANI Message Display", 0xFFFFFF, 0xC00000, 0x808080, 4, 4, 0}, {"ANI Message Display", 0x0000FF, 0xFF0000, 0xFFFFFF, 4, 3, 0}},
    {84, "", 120, 60, 2, 0, 1, {"Emergency Indicator", 0xFFFFFF, 0xC00000, 0x808080, 4, 4, 0}, {"Emergency Indicator", 0x0000FF, 0xFF0000, 0xFFFFFF, 4, 3, 0}},
    {83, "", 120, 60, 2, 0, 1, {"Clear Emergency", 0xFFFFFF, 0xC00000, 0x808080, 4, 4, 0}, {"Clear Emergency", 0x0000FF, 0xFF0000, 0xFFFFFF, 4, 3, 0}},
    {101, "", 390, 80, 0, 0, 1, {"ANI Voted Display", 0xFFFFFF, 0xC00000, 0x808080, 4, 4, 0}, {"ANI Voted Display", 0x0000FF, 0xFF0000, 0xFFFFFF, 4, 3, 0}},
    {102, "", 120, 60, 2, 0, 2, {"ANI Select", 0xFFFFFF, 0xC00000, 0x808080, 4, 4, 0}, {"ANI Select", 0x0000FF, 0xFF0000, 0xFFFFFF, 4, 3, 0}},
    {4, "", 80, 50, 1, 0, 1, {"Assign Channel", 0xFFFFFF, 0x808000, 0x808080, 4, 4, 0}, {"Assign Channel", 0x000000, 0x40FF00, 0xFFFFFF, 4, 3, 0}},
    {5, "", 80, 50, 1, 0, 1, {"Assign Position", 0xFFFFFF, 0x808000, 0x808080, 4, 4, 0}, {"Assign Position", 0x000000, 0x40FF00, 0xFFFFFF, 4, 3, 0}},
    {3, "", 80, 50, 2, 0, 1, {"Assign Holder", 0xFFFFFF, 0x808040, 0x808080, 4, 4, 0}, {"Assign Holder", 0x000000, 0x40FF00, 0xFFFFFF, 4, 4, 0}},
    {6, "", 210, 70, 2, 0, 1, {"Assign Status Display", 0xFFFFFF, 0x808000, 0xFFFFFF, 2, 0, 0}, {"", 0xFFFFFF, 0x40FF00, 0xFFFFFF, 2, 0, 0}},
    {68, "", 60, 50, 1, 0, 1, {"Select Dist", 0xFFFFFF, 0x008000, 0x808080, 4, 4, 0}, {"Select Dist", 0x000000, 0x00FF80, 0xFFFFFF, 4, 3, 0}},
    {118, "", 180, 200, 0, 0, 1, {"Audio Dist. Display", 0xFFFFFF, 0x008000, 0x808080, 4, 4, 0}, {"Audio Dist. Display", 0x000000, 0x00FF80, 0xFFFFFF, 4, 3, 0}},
    {8, "", 90, 30, 2, 0, 1, {"Aux. Input", 0xC0C0C0, 0x808080, 0xFFFFFF, 2, 0, 0}, {"Aux. Input", 0xFFFFFF, 0x0000FF, 0xFFFFFF, 4, 1, 1}},
    {9, "", 70, 50, 2, 0, 1, {"Aux. Output", 0xFFFFFF, 0xA00000, 0x808080, 4, 4, 0}, {"Aux. Output", 0x000000, 0xFFFF00, 0xFFFFFF, 4, 3, 0}},
    {10, "", 60, 50, 2, 0, 1, {"Base Icom", 0xFFFFFF, 0x400080, 0x808080, 4, 4, 0}, {"Base Icom", 0x000000, 0x8000FF, 0xFFFFFF, 4, 3, 0}},
    {11, "", 70, 40, 1, 0, 1, {"Tone 1", 0xFFFFFF, 0x804000, 0x808080, 4, 4, 0}, {"Tone 1", 0x000000, 0xFFFF00, 0xFFFFFF, 4, 4, 0}},
    {119, "", 70, 40, 0, 0, 1, {"Tone 1", 0xFFFFFF, 0x804000, 0x808080, 1, 1, 0}, {"Tone 1", 0x000000, 0xFFFF00, 0xFFFFFF, 1, 1, 0}},
    {12, "", 70, 50, 2, 0, 1, {"Screen", 0x000000, 0xC0C0C0, 0x808080, 4, 4, 0}, {"Screen", 0x000000, 0xFFFFFF, 0xFFFFFF, 4, 3, 0}},
    {117, "", 120, 50, 2, 0, 1, {"Screen Group", 0x000000, 0xC0C0C0, 0x808080, 4, 4, 0}, {"Screen Group", 0x000000, 0xFFFFFF, 0xFFFFFF, 4, 3, 0}},
    {13, "", 70, 50, 2, 0, 1, {"Last Screen", 0x000000, 0xC0C0C0, 0x808080, 4, 4, 0}, {"Last Screen", 0x000000, 0xFFFFFF, 0xFFFFFF, 4, 4, 0}},
    {14, "", 70, 70, 2, 0, 1, {"Channel", 0xFFFFFF, 0x808080, 0x0000FF, 4, 4, 0}, {"Channel", 0xFFFFFF, 0x0000FF, 0xFFFFFF, 4, 3, 0}},
    {16, "", 70, 40, 2, 0, 1, {"Freq", 0xFFFFFF, 0x008000, 0x808080, 4, 4, 0}, {"Freq", 0x000000, 0x00FF00, 0xFFFFFF, 4, 3, 0}},
    {17, "", 70, 40, 1, 0, 1, {"Mute", 0x000000, 0x00C0C0, 0x808080, 4, 4, 0}, {"Mute", 0x000000, 0x00FFFF, 0xFFFFFF, 4, 3, 0}},
    {18, "", 60, 50, 1, 0, 1, {"Patch 1", 0xFFFFFF, 0xFF0000, 0x808080, 4, 4, 0}, {"Patch 1", 0x000000, 0xFFFF00, 0xFFFFFF, 4, 3, 0}},
    {19, "", 60, 50, 2, 0, 1, {"Clear P 1", 0xFFFFFF, 0xFF0000, 0x808080, 4, 4, 0}, {"Clear P 1", 0x000000, 0xFFFF00, 0xFFFFFF, 4, 3, 0}},
    {20, "", 80, 50, 2, 0, 1, {"Channel Takeover", 0xFFFFFF, 0x404080, 0x808080, 4, 4, 0}, {"Channel Takeover", 0x000000, 0x4080FF, 0xFFFFFF, 4, 3, 0}},
    {21, "", 80, 30, 3, 0, 1, {"", 0xFFFFFF, 0x408000, 0xFFFFFF, 4, 4, 0}, {"", 0xFFFFFF, 0x808080, 0x808080, 4, 4, 0}},
    {23, "", 60, 50, 2, 0, 1, {"Date Time", 0xFFFFFF, 0xFF0000, 0x808080, 4, 4, 0}, {"Date Time", 0x000000, 0xFFFF00, 0xFFFFFF, 4, 3, 0}},
    {22, "", 70, 40, 1, 0, 1, {"Tone 1", 0xFFFFFF, 0x804000, 0x808080, 4, 4, 0}, {"Tone 1", 0x000000, 0xFFFF00, 0xFFFFFF, 4, 3, 0}},
    {133, "", 180, 30, 0, 0, 1, {"E911 ANI Display", 0xFFFFFF, 0x808000, 0xFFFFFF, 1, 0, 0}, {"E911 ANI Display", 0xFFFFFF, 0x80FF00, 0xFFFFFF, 1, 0, 0}},
    {134, "", 320, 320, 0, 0, 1, {"E911 ALI Display", 0xFFFFFF, 0x808000, 0xFFFFFF, 1, 0, 0}, {"E911 ALI Display", 0xFFFFFF, 0x80FF00, 0xFFFFFF, 1, 0, 0}},
    {135, "", 80, 50, 2, 0, 1, {"ANI/ALI Clear", 0xFFFFFF, 0x808000, 0x808080, 4, 4, 0}, {"ANI/ALI Clear", 0x000000, 0x80FF00, 0xFFFFFF, 4, 3, 0}},
    {138, "", 80, 50, 2, 0, 1, {"ALI Request", 0xFFFFFF, 0x808000, 0x808080, 4, 4, 0}, {"ALI Request", 0x000000, 0x80FF00, 0xFFFFFF, 4, 3, 0}},
    {136, "", 80, 50, 2, 0, 1, {"ALI Print", 0xFFFFFF, 0x808000, 0x808080, 4, 4, 0}, {"ALI Print", 0x000000, 0x80FF00, 0xFFFFFF, 4, 3, 0}},
    {137, "", 80, 50, 2, 0, 1, {"ALI Refresh", 0xFFFFFF, 0x808000, 0x808080, 4, 4, 0}, {"ALI Refresh", 0x000000, 0x80FF00, 0xFFFFFF, 4, 3, 0}},
    {139, "", 80, 50, 2, 0, 1, {"ALI Send FAX", 0xFFFFFF, 0x808000, 0x808080, 4, 4, 0}, {"ALI Send FAX", 0x000000, 0x80FF00, 0xFFFFFF, 4, 3, 0}},
    {140, "", 80, 50, 1, 0, 1, {"Barge In", 0xFFFFFF, 0x808000, 0x808080, 4, 4, 0}, {"Barge In", 0x000000, 0x80FF00, 0xFFFFFF, 4, 3, 0}},
    {141, "", 360, 180, 0, 0, 1, {"E911 TDD Display", 0xFFFFFF, 0x808000, 0xFFFFFF, 1, 0, 0}, {"E911 TDD Display", 0xFFFFFF, 0x80FF00, 0xFFFFFF, 1, 0, 0}},
    {142, "", 80, 50, 1, 0, 1, {"TDD VCO", 0xFFFFFF, 0x808000, 0x808080, 4, 4, 0}, {"TDD VCO", 0x000000, 0x80FF00, 0xFFFFFF, 4, 3, 0}},
    {143, "", 80, 50, 1, 0, 1, {"TDD HCO", 0xFFFFFF, 0x808000, 0x808080, 4, 4, 0}, {"TDD HCO", 0x000000, 0x80FF00, 0xFFFFFF, 4, 3, 0}},
    {144, "", 80, 50, 1, 0, 1, {"TDD Off", 0xFFFFFF, 0x808000, 0x808080, 4, 4, 0}, {"TDD On", 0x000000, 0x80FF00, 0xFFFFFF, 4, 3, 0}},
    {145, "", 80, 70, 1, 0, 1, {"TDD Baudot Mode", 0xFFFFFF, 0x808000, 0x808080, 4, 4, 0}, {"TDD ASCII Mode", 0x000000, 0x80FF00, 0xFFFFFF, 4, 3, 0}},
    {146, "", 90, 50, 2, 0, 1, {"TDD Keyboard", 0xFFFFFF, 0x808000, 0x808080, 4, 4, 0}, {"TDD Keyboard", 0x000000, 0x80FF00, 0xFFFFFF, 4, 3, 0}},
    {147, "", 180, 180, 0, 0, 1, {"E911 TDD Message List", 0xFFFFFF, 0x808000, 0xFFFFFF, 1, 0, 0}, {"E911 TDD Message List", 0xFFFFFF, 0x80FF00, 0xFFFFFF, 1, 0, 0}},
    {148, "", 80, 50, 2, 0, 1, {"TDD Send", 0xFFFFFF, 0x808000, 0x808080, 4, 4, 0}, {"TDD Send", 0x000000, 0x80FF00, 0xFFFFFF, 4, 3, 0}},
    {131, "", 80, 50, 2, 0, 1, {"Ring Back", 0xFFFFFF, 0x808000, 0x808080, 4, 4, 0}, {"Ring Back", 0x000000, 0x80FF00, 0xFFFFFF, 4, 3, 0}},
    {132, "", 80, 50, 2, 0, 1, {"Call Clear", 0xFFFFFF, 0x808000, 0x808080, 4, 4, 0}, {"Call Clear", 0x000000, 0x80FF00, 0xFFFFFF, 4, 3, 0}},
    {151, "", 80, 50, 2, 0, 1, {"Refresh", 0xFFFFFF, 0x808000, 0x808080, 4, 4, 0}, {"Refresh", 0x000000, 0x80FF00, 0xFFFFFF, 4, 3, 0}},
    {129, "", 360, 180, 0, 0, 1, {"E911 Call Queue Display", 0xFFFFFF, 0x808000, 0xFFFFFF, 1, 0, 0}, {"E911 Call Queue Display", 0xFFFFFF, 0x80FF00, 0xFFFFFF, 1, 0, 0}},
    {130, "", 80, 50, 2, 0, 1, {"Call Answer", 0xFFFFFF, 0x808000, 0x808080, 4, 4, 0}, {"Call Answer", 0x000000, 0x80FF00, 0xFFFFFF, 4, 3, 0}},
    {154, "", 360, 180, 0, 0, 1, {"E911 Site Info. Display", 0xFFFFFF, 0x808000, 0xFFFFFF, 1, 0, 0}, {"E911 Site Info. Display", 0xFFFFFF, 0x80FF00, 0xFFFFFF, 1, 0, 0}},
    {155, "", 80, 50, 2, 0, 1, {"Call Notes", 0xFFFFFF, 0x808000, 0x808080, 4, 4, 0}, {"Call Notes", 0x000000, 0x80FF00, 0xFFFFFF, 4, 3, 0}},
    {156, "", 360, 180, 0, 0, 1, {"Call Notes Display", 0xFFFFFF, 0x808000, 0xFFFFFF, 1, 0, 0}, {"Call Notes Display", 0xFFFFFF, 0x80FF00, 0xFFFFFF, 1, 0, 0}},
    {157, "", 520, 520, 0, 0, 1, {"Map Display", 0xFFFFFF, 0x808000, 0xFFFFFF, 1, 0, 0}, {"Map Display", 0xFFFFFF, 0x80FF00, 0xFFFFFF, 1, 0, 0}},
    {149, "", 80, 50, 1, 0, 1, {"Mic Mute", 0xFFFFFF, 0x808000, 0x808080, 4, 4, 0}, {"Mic Mute", 0x000000, 0x80FF00, 0xFFFFFF, 4, 3, 0}},
    {150, "", 80, 50, 2, 0, 1, {"Keyboard Entry", 0xFFFFFF, 0x808000, 0x808080, 4, 4, 0}, {"Keyboard Entry", 0x000000, 0x80FF00, 0xFFFFFF, 4, 3, 0}},
    {85, "", 80, 60, 2, 0, 2, {"All Call", 0x0000FF, 0xFFFFFF, 0x808080, 4, 4, 0}, {"All Call", 0xFFFFFF, 0x0000FF, 0xFFFFFF, 4, 3, 0}},
    {86, "", 120, 60, 2, 0, 2, {"Assign Group", 0xFFFFFF, 0x808000, 0x808080, 4, 4, 0}, {"Assign Group", 0xFFFFFF, 0x808000, 0x808080, 4, 3, 0}},
    {87, "", 80, 60, 2, 0, 2, {"Break In", 0x0000FF, 0xFFFFFF, 0x808080, 4, 4, 0}, {"Break In", 0xFFFFFF, 0x0000FF, 0xFFFFFF, 4, 3, 0}},
    {88, "", 390, 130, 0, 0, 1, {"Call Queue", 0xFFFFFF, 0xC00000, 0x808080, 4, 0, 0}, {"Call Queue", 0x0000FF, 0xFF0000, 0xFFFFFF, 4, 0, 0}},
    {89, "", 100, 80, 2, 0, 3, {"Call Answer", 0xFFFFFF, 0x804000, 0x808080, 4, 4, 0}, {"Call Answer", 0x000000, 0x0000FF, 0xFFFFFF, 4, 3, 0}},
    {90, "", 100, 80, 2, 0, 3, {"Emergency", 0xFFFFFF, 0xC00000, 0x808080, 4, 4, 0}, {"Emergency", 0xFFFFFF, 0xC00000, 0xFFFFFF, 4, 3, 0}},
    {91, "", 100, 80, 2, 0, 3, {"Clear", 0xFFFFFF, 0xC00000, 0x808080, 4, 4, 0}, {"Clear", 0xFFFFFF, 0xC00000, 0xFFFFFF, 4, 3, 0}},
    {92, "", 390, 130, 0, 0, 1, {"Emergency Queue", 0xFFFFFF, 0xC00000, 0x808080, 4, 0, 0}, {"Emergency Queue", 0xFFFFFF, 0xC00000, 0xFFFFFF, 4, 0, 0}},
    {93, "", 100, 40, 1, 0, 1, {"Encryption", 0x000000, 0xC0C0C0, 0x808080, 4, 4, 0}, {"Encryption", 0x000000, 0x80FFFF, 0xFFFFFF, 4, 3, 0}},
    {94, "", 100, 120, 2, 0, 5, {"Group Cell", 0x000000, 0xC0C0C0, 0x000080, 4, 4, 0}, {"Group Cell", 0x000000, 0x0000FF, 0xFFFFFF, 4, 3, 0}},
    {95, "", 100, 30, 3, 0, 1, {"", 0xFFFFFF, 0x408000, 0xFFFFFF, 4, 0, 0}, {"", 0xFFFFFF, 0x408000, 0xFFFFFF, 4, 0, 0}},
    {96, "", 80, 40, 1, 0, 1, {"Listen", 0x000000, 0xC0C0C0, 0x808080, 4, 4, 0}, {"Listen", 0x000000, 0xFFFF00, 0xFFFFFF, 4, 3, 0}},
    {97, "", 90, 80, 1, 0, 3, {"Interogate", 0x000000, 0xC0C0C0, 0x808080, 4, 4, 0}, {"Interogate", 0x000000, 0x80FFFF, 0xFFFFFF, 4, 3, 0}},
    {98, "", 90, 80, 1, 0, 3, {"UID Direct", 0xFFFFFF, 0x008000, 0x808080, 4, 4, 0}, {"UID Direct", 0xFFFFFF, 0x00FF00, 0xFFFFFF, 4, 3, 0}},
    {99, "", 90, 80, 1, 0, 3, {"UID Select", 0xFFFFFF, 0x008000, 0x808080, 4, 4, 0}, {"UID Select", 0xFFFFFF, 0x00FF00, 0xFFFFFF, 4, 3, 0}},
    {100, "", 90, 40, 2, 0, 1, {"UID PTT", 0xFFFFFF, 0x000080, 0x808080, 4, 4, 0}, {"UID PTT", 0xFFFFFF, 0x0000FF, 0xFFFFFF, 4, 3, 0}},
    {69, "", 60, 50, 1, 0, 1, {"EIP Alert", 0xFFFFFF, 0x000080, 0x808080, 4, 4, 0}, {"EIP Alert", 0xFFFFFF, 0x0000FF, 0xFFFFFF, 4, 3, 0}},
    {127, "", 60, 50, 2, 0, 1, {"EIP Off", 0xFFFFFF, 0x000080, 0x808080, 4, 4, 0}, {"EIP Off", 0xFFFFFF, 0x0000FF, 0xFFFFFF, 4, 3, 0}},
    {24, "", 60, 40, 2, 0, 1, {"Clear", 0xFFFFFF, 0x408000, 0x808080, 4, 4, 0}, {"Clear", 0x000000, 0x40FF00, 0xFFFFFF, 4, 3, 0}},
    {70, "", 160, 20, 0, 0, 1, {"Entry Display", 0xFFFFFF, 0x408000, 0xFFFFFF, 2, 0, 0}, {"", 0xFFFFFF, 0x808080, 0x808080, 2, 0, 0}},
    {25, "", 70, 50, 2, 0, 1, {"1+1 Format", 0xFFFFFF, 0x008000, 0x808080, 4, 4, 0}, {"1+1 Format", 0x000000, 0x00FF00, 0xFFFFFF, 4, 3, 0}},
    {26, "", 40, 30, 2, 0, 1, {"1", 0xFFFFFF, 0x808000, 0x808080, 2, 4, 0}, {"1", 0x000000, 0x40FF00, 0xFFFFFF, 2, 3, 0}},
    {27, "", 80, 40, 2, 0, 1, {"Picklist", 0x000000, 0x808040, 0x808080, 4, 4, 0}, {"", 0xFFFFFF, 0x408000, 0xFFFFFF, 4, 3, 0}},
    {28, "", 80, 50, 1, 0, 1, {"Encoder Program", 0xFFFFFF, 0x408000, 0x808080, 4, 4, 0}, {"Encoder Program", 0x000000, 0x40FF00, 0xFFFFFF, 4, 4, 0}},
    {29, "", 70, 40, 1, 0, 1, {"SEND", 0xFFFFFF, 0x000080, 0x808080, 4, 4, 0}, {"ABORT", 0xFFFFFF, 0x0000FF, 0xFFFFFF, 4, 3, 1}},
    {30, "", 70, 40, 2, 0, 1, {"Page 1", 0xFFFFFF, 0x004080, 0x808080, 4, 4, 0}, {"Page 1", 0xFFFFFF, 0x0000FF, 0xFFFFFF, 4, 3, 0}},
    {31, "", 390, 80, 0, 0, 1, {"Encoder Stack", 0xFFFFFF, 0x408000, 0xFFFFFF, 2, 0, 0}, {"", 0xFFFFFF, 0x808080, 0x808080, 2, 0, 0}},
    {123, "", 70, 50, 2, 0, 1, {"Log Out", 0x000000, 0xC0C0C0, 0x808080, 4, 4, 0}, {"Log Out", 0x000000, 0xFFFFFF, 0xFFFFFF, 4, 3, 0}},
    {33, "", 80, 40, 2, 0, 1, {"Macro 1", 0xFFFFFF, 0xFF0000, 0x808080, 4, 4, 0}, {"Macro 1", 0x000000, 0xFFFF00, 0xFFFFFF, 4, 3, 0}},
    {34, "", 80, 40, 2, 0, 1, {"Macro 1", 0xFFFFFF, 0xFF0000, 0x808080, 4, 4, 0}, {"Macro", 0x000000, 0xFFFF00, 0xFFFFFF, 4, 3, 0}},
    {71, "", 70, 30, 0, 0, 1, {"Msg Rx", 0x000000, 0xFFFFFF, 0x808080, 2, 0, 0}, {"Msg Rx", 0xFFFFFF, 0x808080, 0x808080, 2, 0, 0}},
    {72, "", 80, 40, 2, 0, 1, {"Msg Tx", 0x000000, 0xFFFFFF, 0x808080, 4, 4, 0}, {"Msg Tx", 0x000000, 0x40FF00, 0xFFFFFF, 4, 3, 0}},
    {37, "", 80, 40, 2, 0, 1, {"Monitor", 0x000000, 0xFFFFFF, 0x808080, 4, 4, 0}, {"Monitor", 0x0000FF, 0xFFFFFF, 0xFFFFFF, 4, 3, 0}},
    {38, "", 70, 50, 1, 0, 1, {"On-Key Help", 0xFFFFFF, 0xFF0000, 0x808080, 4, 4, 0}, {"On-Key Help", 0x000000, 0xFFFF00, 0xFFFFFF, 4, 3, 1}},
    {74, "", 390, 80, 0, 0, 1, {"Phone Book Display", 0xFFFFFF, 0xC00000, 0x808080, 4, 4, 0}, {"Phone Book Display", 0x0000FF, 0xFF0000, 0xFFFFFF, 4, 3, 0}},
    {75, "", 120, 50, 2, 0, 1, {"Add Entry", 0xFFFFFF, 0xC00000, 0x808080, 4, 4, 0}, {"Add Entry", 0x0000FF, 0xFF0000, 0xFFFFFF, 4, 3, 0}},
    {76, "", 120, 50, 2, 0, 1, {"Delete Entry", 0xFFFFFF, 0xC00000, 0x808080, 4, 4, 0}, {"Delete Entry", 0x0000FF, 0xFF0000, 0xFFFFFF, 4, 3, 0}},
    {78, "", 120, 50, 2, 0, 1, {"Dial", 0xFFFFFF, 0x808000, 0x808080, 4, 4, 0}, {"Dial", 0x0000FF, 0x80FF00, 0xFFFFFF, 4, 3, 0}},
    {77, "", 120, 50, 2, 0, 1, {"Edit Entry", 0xFFFFFF, 0xC00000, 0x808080, 4, 4, 0}, {"Edit Entry", 0x0000FF, 0xFF0000, 0xFFFFFF, 4, 3, 0}},
    {79, "", 120, 50, 2, 0, 1, {"Search", 0xFFFFFF, 0xC00000, 0x808080, 4, 4, 0}, {"Search", 0x0000FF, 0xFF0000, 0xFFFFFF, 4, 3, 0}},
    {39, "", 60, 50, 2, 0, 1, {"Hold", 0xFFFFFF, 0x808000, 0x808080, 4, 4, 0}, {"Hold", 0x000000, 0x80FF00, 0xFFFFFF, 4, 3, 0}},
    {103, "", 100, 90, 2, 0, 3, {"Tel Line", 0xFFFFFF, 0x808000, 0x808080, 4, 4, 0}, {"Tel Line", 0x000000, 0x80FF00, 0xFFFFFF, 4, 3, 0}},
    {104, "", 80, 50, 2, 0, 1, {"Release", 0xFFFFFF, 0x808000, 0x808080, 4, 4, 0}, {"Release", 0x000000, 0x80FF00, 0xFFFFFF, 4, 3, 0}},
    {105, "", 40, 30, 2, 0, 1, {"1", 0xFFFFFF, 0x808000, 0x808080, 2, 4, 0}, {"1", 0x000000, 0x80FF00, 0xFFFFFF, 2, 3, 0}},
    {106, "", 180, 30, 0, 0, 1, {"Phone Dial Display", 0xFFFFFF, 0x808000, 0xFFFFFF, 1, 0, 0}, {"", 0xFFFFFF, 0x80FF00, 0xFFFFFF, 1, 0, 0}},
    {121, "", 180, 30, 0, 0, 1, {"Caller ID Display", 0xFFFFFF, 0x808000, 0xFFFFFF, 1, 0, 0}, {"", 0xFFFFFF, 0x80FF00, 0xFFFFFF, 1, 0, 0}},
    {122, "", 80, 50, 2, 0, 1, {"Caller ID Clear", 0xFFFFFF, 0x808000, 0x808080, 4, 4, 0}, {"Caller ID Clear", 0x000000, 0x80FF00, 0xFFFFFF, 4, 3, 0}},
    {107, "", 100, 50, 2, 0, 1, {"Speed Dial", 0xFFFFFF, 0x808000, 0x808080, 4, 4, 0}, {"Speed Dial", 0x000000, 0x80FF00, 0xFFFFFF, 4, 3, 0}},
    {108, "", 70, 50, 2, 0, 1, {"Redial", 0xFFFFFF, 0x808000, 0x808080, 4, 4, 0}, {"Redial", 0x000000, 0x80FF00, 0xFFFFFF, 4, 3, 0}},
    {109, "", 60, 50, 2, 0, 1, {"Flash", 0xFFFFFF, 0x808000, 0x808080, 4, 4, 0}, {"Flash", 0x000000, 0x80FF00, 0xFFFFFF, 4, 3, 0}},
    {110, "", 80, 50, 1, 0, 1, {"Super Release", 0xFFFFFF, 0x808000, 0x808080, 4, 4, 0}, {"Super Release", 0x000000, 0x80FF00, 0xFFFFFF, 4, 3, 1}},
    {111, "", 60, 50, 1, 0, 1, {"Conf.", 0xFFFFFF, 0x808000, 0x808080, 4, 4, 0}, {"Conf.", 0x000000, 0x80FF00, 0xFFFFFF, 4, 3, 1}},
    {124, "", 100, 90, 2, 0, 3, {"On Hold", 0xFFFFFF, 0x808000, 0x808080, 4, 4, 0}, {"On Hold", 0x000000, 0x80FF00, 0xFFFFFF, 4, 3, 1}},
    {125, "", 80, 70, 2, 0, 2, {"Answer", 0xFFFFFF, 0x808000, 0x808080, 4, 4, 0}, {"Answer", 0x000000, 0x80FF00, 0xFFFFFF, 4, 3, 1}},
    {126, "", 80, 70, 2, 0, 2, {"Outgoing", 0xFFFFFF, 0x808000, 0x808080, 4, 4, 0}, {"Outgoing", 0x000000, 0x80FF00, 0xFFFFFF, 4, 3, 1}},
    {40, "", 60, 50, 1, 0, 1, {"Phone Patch", 0xFFFFFF, 0xC00000, 0x808080, 4, 4, 0}, {"Phone Patch", 0x0000FF, 0xFF0000, 0xFFFFFF, 4, 3, 0}},
    {152, "", 80, 50, 1, 0, 1, {"Ring Mute", 0xFFFFFF, 0x808000, 0x808080, 4, 4, 0}, {"Ring Mute", 0x000000, 0x80FF00, 0xFFFFFF, 4, 3, 0}},
    {153, "", 80, 50, 2, 0, 1, {"Utility", 0xFFFFFF, 0x808000, 0x808080, 4, 4, 0}, {"Utility", 0x000000, 0x80FF00, 0xFFFFFF, 4, 3, 0}},
    {116, "", 80, 50, 1, 0, 1, {"Pos Mute", 0x000000, 0xFFFFFF, 0x0000FF, 4, 4, 0}, {"Pos Mute", 0xFFFFFF, 0x0000FF, 0xFFFFFF, 4, 3, 0}},
    {113, "", 80, 50, 2, 0, 1, {"Pos I/C Sel", 0x000000, 0xFFFFFF, 0x0000FF, 4, 4, 0}, {"Pos I/C Sel", 0xFFFFFF, 0x0000FF, 0xFFFFFF, 4, 3, 0}},
    {42, "", 70, 40, 2, 0, 1, {"Pos 1", 0x000000, 0xFFFFFF, 0x0000FF, 4, 4, 0}, {"Pos 1", 0xFFFFFF, 0x0000FF, 0xFFFFFF, 4, 3, 0}},
    {112, "", 100, 60, 2, 0, 2, {"Last Call", 0x000000, 0xFFFFFF, 0x0000FF, 4, 4, 0}, {"Last Call", 0xFFFFFF, 0x0000FF, 0xFFFFFF, 4, 3, 0}},
    {114, "", 100, 50, 3, 0, 1, {"Pos 1", 0xFFFFFF, 0x408000, 0xFFFFFF, 4, 4, 0}, {"Pos 1", 0xFFFFFF, 0x808080, 0x808080, 4, 4, 0}},
    {115, "", 80, 50, 2, 0, 1, {"Pos Vol Macro", 0x000000, 0xFFFFFF, 0x0000FF, 4, 4, 0}, {"Pos Vol Macro", 0xFFFFFF, 0x0000FF, 0xFFFFFF, 4, 3, 0}},
    {43, "", 60, 40, 2, 0, 1, {"PA", 0x000000, 0xFFFFFF, 0x808080, 4, 4, 0}, {"PA", 0xFFFFFF, 0x0000FF, 0xFFFFFF, 4, 3, 0}},
    {44, "", 80, 40, 1, 0, 1, {"R2 Mute", 0x000000, 0x00C0C0, 0x808080, 4, 4, 0}, {"R2 Mute", 0x0000FF, 0x00FFFF, 0xFFFFFF, 4, 3, 0}},
    {45, "", 60, 50, 2, 0, 1, {"Play/Pause", 0xFFFFFF, 0x008000, 0x000004, 4, 4, 0}, {"Play/Pause", 0x000000, 0x00FF00, 0xFFFFFF, 4, 3, 0}},
    {80, "", 80, 50, 2, 0, 1, {"Recorder", 0xFFFFFF, 0x008000, 0x000004, 4, 4, 0}, {"Recorder", 0x000000, 0x00FF00, 0xFFFFFF, 4, 3, 0}},
    {81, "", 160, 40, 1, 0, 1, {"Recorder Play Last", 0xFFFFFF, 0x008000, 0x000004, 4, 4, 0}, {"Recorder Stop", 0x000000, 0x00FF00, 0xFFFFFF, 4, 3, 0}},
    {46, "", 70, 40, 1, 0, 1, {"Rpt Dis", 0xFFFFFF, 0xFF0000, 0x808080, 4, 4, 0}, {"Rpt Dis", 0x000000, 0xFFFF00, 0xFFFFFF, 4, 4, 0}},
    {47, "", 70, 40, 1, 0, 1, {"Select", 0xFFFFFF, 0x008000, 0x808080, 4, 4, 0}, {"Select", 0x000000, 0x00FF00, 0xFFFFFF, 4, 3, 0}},
    {48, "", 70, 50, 2, 0, 1, {"Select Group", 0xFFFFFF, 0x008000, 0x808080, 4, 4, 0}, {"Select Group", 0x000000, 0x00FF00, 0xFFFFFF, 4, 3, 0}},
    {49, "", 70, 50, 1, 0, 1, {"Select Monitor", 0xFFFFFF, 0x008000, 0x808080, 4, 4, 0}, {"Select Monitor", 0x000000, 0x00FF00, 0xFFFFFF, 4, 3, 0}},
    {50, "", 70, 50, 1, 0, 1, {"Self Repeat", 0xFFFFFF, 0x808040, 0x808080, 4, 4, 0}, {"Self Repeat", 0xFFFFFF, 0x408000, 0xFFFFFF, 4, 3, 0}},
    {51, "", 80, 40, 0, 0, 1, {"Serial CAD Interface", 0x000000, 0xC0C0C0, 0xFFFFFF, 2, 0, 0}, {"Serial CAD Interface", 0x000000, 0xFFFFFF, 0xFFFFFF, 2, 0, 0}},
    {52, "", 70, 40, 2, 0, 1, {"Ser Out", 0xFFFFFF, 0xFF0000, 0x808080, 4, 4, 0}, {"Ser Out", 0x000000, 0xFFFF00, 0xFFFFFF, 4, 3, 0}},
    {53, "", 70, 50, 1, 0, 1, {"Simul Select", 0xFFFFFF, 0x008000, 0x808080, 4, 4, 0}, {"Simul Select", 0x000000, 0x00FF00, 0xFFFFFF, 4, 3, 0}},
    {54, "", 80, 50, 2, 0, 1, {"Speaker Overide", 0xFFFFFF, 0x808040, 0x808080, 4, 4, 0}, {"Speaker Overide", 0xFFFFFF, 0x808000, 0xFFFFFF, 4, 3, 0}},
    {55, "", 160, 40, 3, 0, 1, {"Select Speaker", 0xFFFFFF, 0x408000, 0x808080, 4, 4, 0}, {"Select Speaker", 0xFFFFFF, 0x808080, 0x808080, 4, 4, 0}},
    {56, "", 70, 50, 2, 0, 1, {"Stats Clear", 0x000000, 0x808040, 0x808080, 4, 4, 0}, {"Stats Clear", 0xFFFFFF, 0x808000, 0xFFFFFF, 4, 3, 0}},
    {57, "", 70, 50, 2, 0, 1, {"Stats Print", 0x000000, 0x808040, 0x808080, 4, 4, 0}, {"Stats Print", 0xFFFFFF, 0x808000, 0xFFFFFF, 4, 3, 0}},
    {128, "", 70, 50, 2, 0, 1, {"Stats Set", 0x000000, 0x808040, 0x808080, 4, 4, 0}, {"Stats Set", 0xFFFFFF, 0x808000, 0xFFFFFF, 4, 3, 0}},
    {58, "", 70, 50, 1, 0, 1, {"Tel On-Line", 0xFFFFFF, 0xFF0000, 0x808080, 4, 4, 0}, {"Tel On-Line", 0x000000, 0xFFFF00, 0xFFFFFF, 4, 3, 0}},
    {59, "", 80, 40, 2, 0, 1, {"Transmit", 0xFFFFFF, 0x000080, 0x808080, 4, 4, 0}, {"Transmit", 0xFFFFFF, 0x0000FF, 0xFFFFFF, 4, 3, 0}},
    {60, "", 80, 40, 2, 0, 1, {"Unselect", 0xFFFFFF, 0x008000, 0x808080, 4, 4, 0}, {"Unselect", 0x000000, 0x00FF00, 0xFFFFFF, 4, 4, 0}},
    {61, "", 70, 50, 2, 0, 1, {"Volume Mem 1", 0xFFFFFF, 0x408000, 0x808080, 4, 4, 0}, {"Volume Mem 1", 0x000000, 0x40FF00, 0xFFFFFF, 4, 3, 1}},
    {62, "", 60, 50, 2, 0, 1, {"Voter Cell", 0xFFFFFF, 0xFF0000, 0x808080, 4, 4, 0}, {"Voter Cell", 0x000000, 0xFFFF00, 0xFFFFFF, 4, 3, 0}},
    {63, "", 60, 50, 1, 0, 1, {"Voter Select", 0xFFFFFF, 0xFF0000, 0x808080, 4, 4, 0}, {"Voter Select", 0x000000, 0xFFFF00, 0xFFFFFF, 4, 3, 1}},
    {66, "", 70, 40, 2, 0, 1, {"Cancel", 0x000000, 0xC0C0C0, 0x808080, 4, 4, 0}, {"Cancel", 0x000000, 0xFFFFFF, 0xFFFFFF, 4, 3, 0}},
    {67, "", 60, 50, 1, 0, 1, {"Timer 1", 0xFFFFFF, 0xFF0000, 0x808080, 4, 4, 0}, {"Timer 1", 0x000000, 0xFFFF00, 0xFFFFFF, 4, 3, 0}},
    {73, "", 80, 40, 1, 0, 1, {"Priority", 0xFFFFFF, 0x000080, 0x808080, 4, 4, 0}, {"Priority", 0xFFFFFF, 0x0000FF, 0xFFFFFF, 4, 3, 0}},
    // The end row: row 0's looks with an empty text.
    {kKeyTypeEndRowId, "", 80, 40, 1, 0, 1, {"", 0x000000, 0x808080, 0x000004, 4, 4, 0}, {"", 0xFFFFFF, 0x808080, 0x808080, 4, 4, 0}},
});
// clang-format on

}  // namespace

// Returns a view, not a copy: the span points into the constant array, which lives as long as the
// program, so callers may keep it and the row references taken from it. The view runs over the
// complete array, including the end row, so a caller that wants only real key types has to stop at
// or skip kKeyTypeEndRowId. Positions in the span are table positions, not ids: element 2 is the
// row with id 120, and id 2 sits in element 3.
std::span<const KeyTypeRow> KeyTypeTable() {
    return kKeyTypeRows;
}

namespace {

// Row index by id for the ids below kIndexedIds (the first row of an id, as
// the table is searched in order); -1 where no row has the id. Every key
// load asks for its type's row, so this is a lookup, not a search.
constexpr int32_t kIndexedIds = 256;
// The lambda runs once, in the compiler, and its result becomes constant data of 256 two-byte
// entries. No start-up code is needed, so a lookup made while other static objects are being
// constructed already finds a complete index. Because it is derived from kKeyTypeRows, adding,
// moving or removing a row updates it on the next build and there is no second list to keep in
// step. It has to stay below the table in the file, as it reads the rows. For the first five rows,
// ids 0, 1, 120, 2 and 82, it holds 0, 1, 2, 3 and 4.
constexpr auto kRowIndex = [] {
    // An entry is a row position, and its subscript is the id. The braces set the entries to zero
    // first, but zero is a valid position, that of the first row, and so cannot stand for an id
    // without a row.
    std::array<int16_t, kIndexedIds> index{};
    // Marks each id as having no row before the loop enters the ones that exist. The table has
    // gaps: among the rows whose id is written as a number, none has 7, 15 or 32, for example.
    // Such an entry keeps its -1 unless the end row supplies that id, and GetKeyTypeDefaults turns
    // the -1 into its fallback. The marker relies on the entry type being signed.
    index.fill(-1);
    // Walks from the last row to the first so that, if two rows ever share an id, the earlier one
    // is written last and wins. That gives the same answer as the forward search in
    // GetKeyTypeDefaults; an upward loop would let the later row win. The test compares i before
    // lowering it, so with three rows the body sees 2, 1 and 0. A condition of i >= 0 would never
    // end, because size_t is unsigned and wraps round below zero.
    for (size_t i = kKeyTypeRows.size(); i-- > 0;) {
        // Taken as a signed value so that the lower bound in the next test means something; an
        // unsigned copy would turn a negative id into a large positive one.
        const int32_t id = kKeyTypeRows[i].id;
        // Only ids that are valid subscripts may be entered. A row outside the range, whatever its
        // id, is left out of the index but not lost, since GetKeyTypeDefaults searches the whole
        // table for ids from 256 up or below zero. The highest id written as a number in the table
        // is 157, so those rows all pass, while the end row passes only if its constant lies
        // between 0 and 255.
        if (id >= 0 && id < kIndexedIds) {
            // Stores the position, not the id: the row with id 82 is the fifth, so index[82]
            // becomes 4. The narrowing cast loses nothing while the table has fewer than 32768
            // rows, which leaves ample room over its present size. A larger table would need a
            // wider entry type both here and in the variable that GetKeyTypeDefaults reads the
            // entry into.
            index[static_cast<size_t>(id)] = static_cast<int16_t>(i);
        }
    }
    return index;
}();

}  // namespace

// Finds the defaults of a function type and always returns a row, never a sign of failure. An
// unknown id gets the first row: size 80 by 40, action 2, one line and empty texts. A caller that
// must tell an unknown id from id 0 has to compare the id of the returned row with the one it
// asked for. The reference points into the constant table and stays valid for the whole run.
// CKeyDefault passes a uint16_t, so from there ids run from 0 to 65535 and are never negative.
const KeyTypeRow& GetKeyTypeDefaults(int32_t functionTypeId) {
    // The bounds must be the same as those used when the index was filled, which is why both use
    // kIndexedIds. The test also has to come before the subscript: a negative id cast to size_t
    // becomes a huge number and would read far outside the array. Id 255 is the last one answered
    // from the index, while 256 goes on to the search.
    if (functionTypeId >= 0 && functionTypeId < kIndexedIds) {
        // One array read replaces the search. For id 120 it yields 2, the position of the "Alert
        // Tone Live" row with its size of 90 by 50; for id 2 it yields 3, the "All Mute" row. For
        // an id without a row it yields -1, which must be tested before it is cast and used as a
        // position.
        const int16_t row = kRowIndex[static_cast<size_t>(functionTypeId)];
        // The sign test keeps -1 from being cast to size_t and used as a subscript. There is no
        // need to go on to the search here, because the index was built from all the rows: a -1
        // already proves that none has this id. Both branches are references to const rows, so the
        // expression refers to the table element itself and no temporary row is returned.
        return row >= 0 ? kKeyTypeRows[static_cast<size_t>(row)] : kKeyTypeRows.front();
    }
    // Reached only for ids that the index does not cover, below zero or from 256 up. The loop
    // variable must stay a reference: with a copy, the return inside the loop would hand the
    // caller a reference to a local row that no longer exists. The end row takes part as well, so
    // asking for an id equal to kKeyTypeEndRowId returns that row, here or through the index.
    for (const KeyTypeRow& row : kKeyTypeRows) {
        // The first match in table order wins, the same rule that the backward loop gives the
        // index, so an id's answer does not depend on which path handles it. If kIndexedIds were
        // changed, ids would move from one path to the other without a change in result.
        if (row.id == functionTypeId) {
            return row;
        }
    }
    // Same fallback as for an id missing from the index. It depends on position, not on id, so a
    // row placed ahead of the one with id 0 would become the default for every unknown type. The
    // end row is no substitute: its looks are the same, but its action is 1 where the first row
    // has 2.
    return kKeyTypeRows.front();
}
