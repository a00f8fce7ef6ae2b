/*
 * Folds the case of single Windows-1252 bytes by fixed offsets and builds the text functions on
 * top of that. Each byte maps to one byte, so a text keeps its length and the comparison can go
 * byte by byte.
 */
#include "platform/Cp1252Case.h"

#include <algorithm>

char ToLowerCp1252(char c) {
    // Plain char may be signed; without the cast, bytes from 0x80 up could be negative and miss
    // the ranges.
    const auto b = static_cast<unsigned char>(c);
    if (b >= 'A' && b <= 'Z') {
        return static_cast<char>(b + ('a' - 'A'));
    }
    if (b >= 0xC0 && b <= 0xDE && b != 0xD7) {
        return static_cast<char>(b + 0x20);
    }
    switch (b) {
        case 0x8A:
        case 0x8C:
        case 0x8E:
            return static_cast<char>(b + 0x10);
        case 0x9F:
            return static_cast<char>(0xFF);
        default:
            return c;
    }
}

char ToUpperCp1252(char c) {
    const auto b = static_cast<unsigned char>(c);
    if (b >= 'a' && b <= 'z') {
        return static_cast<char>(b - ('a' - 'A'));
    }
    // 0xFF stays out of this range: less 0x20 it would give 0xDF, a different letter, so the
    // switch maps it to 0x9F.
    if (b >= 0xE0 && b <= 0xFE && b != 0xF7) {
        return static_cast<char>(b - 0x20);
    }
    switch (b) {
        case 0x9A:
        case 0x9C:
        case 0x9E:
            return static_cast<char>(b - 0x10);
        case 0xFF:
            return static_cast<char>(0x9F);
        default:
            return c;
    }
}

std::string ToUpperCp1252(std::string_view text) {
    std::string upper(text);
    std::transform(upper.begin(), upper.end(), upper.begin(), [](char c) { return ToUpperCp1252(c); });
    return upper;
}

std::string ToLowerCp1252(std::string_view text) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](char c) { return ToLowerCp1252(c); });
    return lower;
}

bool EqualNoCaseCp1252(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return ToLowerCp1252(x) == ToLowerCp1252(y);
           });
}
