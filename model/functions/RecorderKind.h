#pragma once

// Which of the position's two internal recorders a recorder key means: the
// one behind the select speaker or the one behind the telephone.
namespace RecorderKind {
inline constexpr int Select = 0;
inline constexpr int Telephone = 1;
}  // namespace RecorderKind
