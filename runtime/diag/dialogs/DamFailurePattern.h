#pragma once

#include <array>
#include <span>

// The suspected circuits of a DAM by the pattern of its 17 audio test
// results: each row gives, path 0 first, '1' for a path that passes and '0'
// for one that fails. Rows are tried in order and the first that matches
// names the circuits (two rows share a pattern; the earlier one wins).
struct DamFailurePattern {
    static constexpr int kPathCount = 17;

    const char* pattern;
    const char* circuits;

    static const std::array<DamFailurePattern, 30> kRows;

    // The circuits of the first row matching the results (0 passed, 1
    // failed, by path); null when no row does.
    static const char* Find(std::span<const int, kPathCount> results);
};
