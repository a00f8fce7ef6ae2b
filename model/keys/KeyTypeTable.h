#pragma once

#include <cstdint>
#include <span>

// One look of a key-type row: the text and the six values of a key look
// (colours are 0x00BBGGRR).
struct KeyTypeLook {
    const char* text;
    uint32_t textColour;
    uint32_t backColour;
    uint32_t borderColour;
    int32_t borderWidth;
    int32_t bevelWidth;
    int32_t flashMode;
};

// The factory look and behaviour of one function type. The position program
// also forces the action, style and line count of every key it loads from
// the row of the key's function type.
struct KeyTypeRow {
    int32_t id;
    const char* comment;
    int32_t width;
    int32_t height;
    int32_t action;
    int32_t style;
    int32_t lines;
    KeyTypeLook off;
    KeyTypeLook on;
};

// Key behaviour kinds (a key's action).
enum : int32_t {
    KEY_ACTION_NO_FEEDBACK = 0,
    KEY_ACTION_LATCHING = 1,
    KEY_ACTION_MOMENTARY = 2,
    KEY_ACTION_MULTI_STATE = 3,
};

constexpr int32_t kKeyTypeEndRowId = -1;

// The built-in key-type table: 150 rows in table order, then the end row
// (id -1).
std::span<const KeyTypeRow> KeyTypeTable();

// The row of a function type id: the first row whose id matches in table
// order; the row of id 0 for an id without a row of its own (32 and 36
// among them); the end row for id -1.
const KeyTypeRow& GetKeyTypeDefaults(int32_t functionTypeId);
