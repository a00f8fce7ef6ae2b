#pragma once

#include <span>

// The names of the ALI fields the editor offers, by field number 0 to 29.
std::span<const char* const> AliFieldNames();
