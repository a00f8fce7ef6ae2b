/*
 * Looks up the TDD code of a character in a figures row or a letters row. IsTddFiguresChar tells
 * which characters belong to the figures row.
 */
#include "runtime/keys/e911/TddCodes.h"

#include <array>
#include <string_view>
#include <utility>

namespace {

// The figures row: code, then the characters sent with it.
constexpr std::array<std::pair<uint8_t, std::string_view>, 26> kFiguresRow{{
    {1, "3"},     {3, "-"},   {5, "'`"},  {6, "8"},     {7, "7"},     {9, "#$"}, {10, "4"},
    {11, "^"},    {12, ","},  {13, "!|"}, {14, ":"},    {15, "(<[{"}, {16, "5"}, {17, "\""},
    {18, ")>]}"}, {19, "2"},  {20, "="},  {21, "6"},    {22, "0"},    {23, "1"}, {24, "9"},
    {25, "?"},    {26, "&+"}, {28, "."},  {29, "%/\\"}, {30, ";"},
}};

// The letters row: the code of 'A' to 'Z'.
constexpr std::array<uint8_t, 26> kLettersRow{3,  25, 14, 9,  1,  13, 26, 20, 6,  11, 15, 18, 28,
                                              12, 24, 22, 23, 10, 5,  16, 7,  30, 19, 29, 21, 17};

// Neither row contains 4, so this result is distinct from every listed code.
constexpr uint8_t kNoOwnCode = 4;

}  // namespace

bool IsTddFiguresChar(char c) {
    const auto u = static_cast<unsigned char>(c);
    // In ASCII these are '!' to '?', '[' to '^', the backquote and '{' to '}'. Being in range does
    // not promise a code: '*' passes here, but TddFiguresCode returns 4 for it.
    return (u >= 33 && u <= 63) || (u >= 91 && u <= 94) || u == 96 || (u >= 123 && u <= 125);
}

uint8_t TddFiguresCode(char c) {
    for (const auto& [code, characters] : kFiguresRow) {
        if (characters.find(c) != std::string_view::npos) {
            return code;
        }
    }
    return kNoOwnCode;
}

uint8_t TddLettersCode(char c) {
    // Lowercase letters are not converted and get kNoOwnCode, so callers must pass capitals.
    if (c >= 'A' && c <= 'Z') {
        return kLettersRow[static_cast<size_t>(c - 'A')];
    }
    if (c == '@') {
        return kLettersRow['X' - 'A'];
    }
    return kNoOwnCode;
}
