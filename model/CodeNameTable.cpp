/*
 * Linear searches of a code/name table in both directions: the first matching row wins, and a row
 * with a null name never matches.
 */
#include "model/CodeNameTable.h"

std::string FindNameByCode(int code, std::span<const CCodeName> table) {
    for (const CCodeName& row : table) {
        if (row.name != nullptr && row.code == code) {
            return row.name;
        }
    }
    return {};
}

int FindCodeByName(std::string_view name, std::span<const CCodeName> table) {
    for (const CCodeName& row : table) {
        if (row.name != nullptr && name == row.name) {
            return row.code;
        }
    }
    return -1;
}
