#pragma once

#include <span>
#include <string>

// The names of the ALI fields the editor offers, by field number 0 to 29.
std::span<const char* const> AliFieldNames();
// The name of ALI field number `index`; empty for a number outside 0 to 29.
std::string GetAliFieldName(int index);
