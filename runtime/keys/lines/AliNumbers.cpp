/*
 * Formats caller numbers for display, tests whether an ANI may be used for an ALI request, and
 * computes the request's closing check character.
 */
#include "runtime/keys/lines/AliNumbers.h"

std::string FormatPhoneNumber(std::string_view digits) {
    std::string out;
    if (digits.empty()) {
        return out;
    }
    out += '(';
    out += digits.substr(0, 3);
    if (digits.size() > 3) {
        out += ')';
        out += digits.substr(3, 3);
    }
    if (digits.size() > 6) {
        out += '-';
        out += digits.substr(6);
    }
    return out;
}

bool IsValidAniForAli(std::string_view ani) {
    return ani.size() == 10 && !ani.starts_with("000") && ani.find("???") == std::string_view::npos &&
           ani.find("911") == std::string_view::npos;
}

char AliCheckDigit(std::string_view text) {
    int sum = 0;
    for (const char c : text) {
        // "5551234" sums to 25, remainder 1, giving '7'; a character below '0' lowers the sum.
        sum += static_cast<unsigned char>(c) - '0';
    }
    // C++ '%' keeps the sign of the dividend, as the check requires.
    return static_cast<char>('8' - sum % 8);
}
