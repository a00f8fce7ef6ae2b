#pragma once

#include <string>
#include <string_view>

// Letter case of Windows-1252 texts, as the system's own code page folds it:
// the ASCII letters, the accented letters 0xC0 to 0xDE (but 0xD7, the
// multiplication sign) against 0xE0 to 0xFE, and the pairs S/s, OE/oe and Z/z
// with caron (0x8A/0x9A, 0x8C/0x9C, 0x8E/0x9E) and Y with diaeresis
// (0x9F/0xFF). Every other byte is its own case.
char ToLowerCp1252(char c);
char ToUpperCp1252(char c);
// The text with its letters in upper case.
std::string ToUpperCp1252(std::string_view text);
// The text with its letters in lower case.
std::string ToLowerCp1252(std::string_view text);

// True when both texts are equal once their letters are folded to lower case.
bool EqualNoCaseCp1252(std::string_view a, std::string_view b);
