#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Numbers as the pages show and read them: always in the C locale, whatever
// the user's locale says, so a page never reads "1,5" as 15 or shows a
// decimal comma.

// A number edit's text is read up to its first 15 characters.
inline constexpr int kNumberReadLength = 15;

// An integer: blanks around it, an optional sign, then decimal digits and
// nothing else. A value beyond 64 bits saturates, so a range check refuses
// it with the range message.
std::optional<int64_t> ParseStrictInteger(std::string_view text);
// A decimal number ("12", "-0.5", "1e3"): blanks around it, an optional
// sign, nothing after it. "inf" and "nan" are not numbers; a value beyond
// the double's range reads as an infinity of its sign.
std::optional<double> ParseStrictNumber(std::string_view text);
// The shortest fixed-point text that reads back as the same float ("1000",
// "-6", "0.5").
std::string FormatShortestFloat(float value);
// The same for a double.
std::string FormatShortestDouble(double value);
