#pragma once

#include <cstdint>
#include <span>

#include "model/FunctionTypeIds.h"

// One key-function type: its id, the class that holds it, the name the
// editor shows (null for the two types the editor does not offer) and the
// binding mask its class passes to CData.
struct FunctionTypeInfo {
    uint16_t id;
    const char* className;
    const char* displayName;
    uint16_t bindingMask;
};

// One entry of a function name list: display name and id.
struct FunctionNameEntry {
    const char* name;
    uint16_t id;
};

constexpr uint16_t kFirstFunctionTypeId = 1;
constexpr uint16_t kLastFunctionTypeId = 156;
constexpr uint16_t kFunctionListEndId = 1000;
constexpr uint16_t kMapDisplayFunctionId = FunctionTypeId::MapDisplay;

// Every assigned id, ascending (ids 7, 15, 35, 41, 64 and 65 are not assigned).
std::span<const FunctionTypeInfo> FunctionTypes();
// The type of an id, or null for 0, an unassigned id or one out of range.
const FunctionTypeInfo* FindFunctionType(uint16_t id);
// The display name of an id: "(None)" for 0, null when it has none.
const char* FunctionDisplayName(uint16_t id);

// The editor's function name list: ids 0 to 156 in order, except that 23
// comes before 22 and 116 before 112, ended by {nullptr, 1000}. Unassigned
// ids and the two types without a name are not listed.
std::span<const FunctionNameEntry> EditorFunctionNameList();
// The position program's copy: the same list with 157 "Map Display" before
// the end entry.
std::span<const FunctionNameEntry> RuntimeFunctionNameList();
