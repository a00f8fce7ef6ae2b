#pragma once

#include <span>
#include <string>

// One row of a code/name table: lists are filled in table order, a stored
// code is shown by its name and a chosen name stored by its code.
struct CCodeName {
    int code;
    const char* name;
};

// The name of a code in a table; the empty string when no row has it.
std::string FindNameByCode(int code, std::span<const CCodeName> table);
// The code of a name (exact text); -1 when no row has it.
int FindCodeByName(std::string_view name, std::span<const CCodeName> table);
