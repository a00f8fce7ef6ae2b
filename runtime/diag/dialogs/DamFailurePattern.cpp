/*
 * Looks a full set of path results up in a fixed table of fail patterns. A row matches only when
 * all 17 results agree with it, so an extra failure leads to another row or to none.
 */
#include "runtime/diag/dialogs/DamFailurePattern.h"

#include <algorithm>

// With path 1 alone failing, 10111111111111111 names U26; if path 16 fails too, that row no longer
// matches and 10111111111111110 names U6,U7,U8. Each pattern needs kPathCount characters, since
// Find indexes it by path without checking its length.
const std::array<DamFailurePattern, 30> DamFailurePattern::kRows{{
    {"01000011000000000", "U22"},
    {"10111100110111000", "U31"},
    {"11111000101111111", "U23"},
    {"11000111111111111", "U24"},
    {"10111111111110110", "U41"},
    {"10111111111111111", "U26"},
    {"11111111111111101", "U29"},
    {"11111111111110111", "U43"},
    {"11111011111111111", "U36"},
    {"11101111111111111", "U36"},
    {"11111111110111111", "U36"},
    {"11111101110111111", "U8"},
    {"11111111111111110", "U42"},
    {"00111111111111111", "U10"},
    {"11111111011111111", "U10,U43"},
    {"11111101010111111", "U7,U10"},
    {"11111100110111111", "U9,U11"},
    {"11111111111110110", "U42,U43"},
    {"11111111111000111", "U32,U37"},
    {"11110111111111111", "U21,U25,U26"},
    {"11111111111011111", "U27,U35,U36"},
    {"10111111111111110", "U6,U7,U8"},
    {"11111111111100111", "U32,U33,U34"},
    {"11111111111101111", "U25,U29,U32"},
    {"11111111011111101", "U38,U39,U43"},
    {"11101011110111111", "U34,U40,U43"},
    {"11111110111111111", "U7,U8,U10"},
    {"11011111111111111", "U17,U18,U26"},
    {"11111111101111111", "U19,U20,U24,U26"},
    {"11111111111111011", "U28,U29,U30,U44"},
}};

const char* DamFailurePattern::Find(std::span<const int, kPathCount> results) {
    const auto found = std::find_if(kRows.begin(), kRows.end(), [&](const DamFailurePattern& row) {
        for (int path = 0; path < kPathCount; ++path) {
            // '1' expects a pass (result 0), '0' a failure (result 1).
            const int expected = row.pattern[path] == '1' ? 0 : 1;
            // A result that is neither 0 nor 1 equals no expectation, so a single such path makes
            // every row fail.
            if (results[static_cast<size_t>(path)] != expected) {
                return false;
            }
        }
        return true;
    });
    // Null also when every path passed, as no row is all '1'. The text is a literal of the table,
    // so the caller must not free it.
    return found != kRows.end() ? found->circuits : nullptr;
}
