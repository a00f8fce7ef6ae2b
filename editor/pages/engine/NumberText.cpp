/*
 * Converts between the text of number edits and their values. The parsers trim blanks, take off
 * one sign and then require the whole rest to be a number; no result means the text is not a
 * number, while a number too large is returned as a limit or infinity, so that the caller's range
 * check can refuse it. The formatters write plain digits without an exponent.
 */
#include "editor/pages/engine/NumberText.h"

#include <array>
#include <charconv>
#include <cmath>
#include <limits>

namespace {

// Only spaces and tabs at the ends are dropped. A blank inside, as in "1 000", stays and makes the
// parsers refuse the text.
std::string_view Trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) {
        return {};
    }
    const auto last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

// Takes a leading sign off the text; true for a minus.
bool TakeSign(std::string_view& text) {
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        const bool negative = text.front() == '-';
        text.remove_prefix(1);
        return negative;
    }
    return false;
}

// Without a precision, to_chars writes the fewest digits that read back as the same F, so the type
// matters. Fixed notation shows 1e20 as 100000000000000000000.
template <class F>
std::string FormatShortest(F value) {
    // Fixed notation of the largest double needs 309 digits and a sign.
    std::array<char, 400> buffer{};
    const auto [end, ec] =
        std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::fixed);
    if (ec != std::errc()) {
        return "0";
    }
    std::string text(buffer.data(), end);
    // Negative zero is shown without its sign.
    return text == "-0" ? "0" : text;
}

}  // namespace

std::optional<int64_t> ParseStrictInteger(std::string_view text) {
    std::string_view digits = Trimmed(text);
    const bool negative = TakeSign(digits);
    if (digits.empty() || digits.find_first_not_of("0123456789") != std::string_view::npos) {
        return std::nullopt;
    }
    uint64_t magnitude = 0;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), magnitude);
    if (ec == std::errc::result_out_of_range || magnitude > static_cast<uint64_t>(INT64_MAX)) {
        // "99999999999999999999" gives the largest int64_t. The smallest, -9223372036854775808,
        // also ends here, as its magnitude is one above INT64_MAX, and comes out exact.
        return negative ? std::numeric_limits<int64_t>::min() : std::numeric_limits<int64_t>::max();
    }
    if (ec != std::errc() || end != digits.data() + digits.size()) {
        return std::nullopt;
    }
    const auto value = static_cast<int64_t>(magnitude);
    return negative ? -value : value;
}

// Only one sign is taken: "-2.5" gives -2.5, but "+-5" still begins with a minus after the first
// sign and is refused.
std::optional<double> ParseStrictNumber(std::string_view text) {
    std::string_view number = Trimmed(text);
    const bool negative = TakeSign(number);
    // from_chars takes no sign of its own here, and no "inf" or "nan".
    if (number.empty() || number.find_first_not_of("0123456789.eE+-") != std::string_view::npos ||
        (number.front() != '.' && (number.front() < '0' || number.front() > '9'))) {
        return std::nullopt;
    }
    double value = 0.0;
    const auto [end, ec] =
        std::from_chars(number.data(), number.data() + number.size(), value, std::chars_format::general);
    // from_chars stops at the first character it cannot use. "1.2.3" is read as 1.2 with ".3" left
    // over, and is refused as a whole.
    if (end != number.data() + number.size()) {
        return std::nullopt;
    }
    if (ec == std::errc::result_out_of_range) {
        // Too large, or too small to tell from zero.
        const bool tiny =
            number.find("e-") != std::string_view::npos || number.find("E-") != std::string_view::npos;
        value = tiny ? 0.0 : std::numeric_limits<double>::infinity();
    } else if (ec != std::errc() || !std::isfinite(value)) {
        return std::nullopt;
    }
    return negative ? -value : value;
}

std::string FormatShortestFloat(float value) {
    return FormatShortest(value);
}

std::string FormatShortestDouble(double value) {
    return FormatShortest(value);
}
