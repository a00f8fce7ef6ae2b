/*
 * Converts dispatch values in two steps: AsNumber widens any numeric alternative to a double, then
 * each conversion checks the range of its target and narrows. Text, fonts and empty values stop at
 * the first step with a type mismatch. The output is written last, so a failure leaves it
 * untouched.
 */
#include "control/DispatchTypes.h"

#include <cmath>
#include <limits>
#include <optional>

namespace {

// The value as a number, or nothing for a text, a font or no value.
std::optional<double> AsNumber(const CDispValue& value) {
    if (const auto* b = std::get_if<bool>(&value)) {
        // True becomes -1, so a boolean put into a short or long gives -1, not 1.
        return *b ? -1.0 : 0.0;
    }
    if (const auto* s = std::get_if<int16_t>(&value)) {
        return *s;
    }
    if (const auto* l = std::get_if<int32_t>(&value)) {
        return *l;
    }
    if (const auto* h = std::get_if<int64_t>(&value)) {
        return static_cast<double>(*h);
    }
    if (const auto* f = std::get_if<float>(&value)) {
        return *f;
    }
    return std::nullopt;
}

template <class Int>
HRESULT ToWhole(const CDispValue& value, Int& out) {
    const std::optional<double> number = AsNumber(value);
    if (!number) {
        return DISP_E_TYPEMISMATCH;
    }
    // Rounding comes before the range check: for a short, 32767.4 becomes 32767 and fits, while
    // 32767.5 becomes 32768 and overflows. In the default rounding mode halves go to the even
    // neighbour, so 2.5 gives 2.
    const double rounded = std::nearbyint(*number);
    if (!std::isfinite(rounded) || rounded < static_cast<double>(std::numeric_limits<Int>::min()) ||
        rounded > static_cast<double>(std::numeric_limits<Int>::max())) {
        return DISP_E_OVERFLOW;
    }
    out = static_cast<Int>(rounded);
    return S_OK;
}

}  // namespace

HRESULT DispToShort(const CDispValue& value, int16_t& out) {
    return ToWhole(value, out);
}

HRESULT DispToLong(const CDispValue& value, int32_t& out) {
    return ToWhole(value, out);
}

HRESULT DispToFloat(const CDispValue& value, float& out) {
    const std::optional<double> number = AsNumber(value);
    if (!number) {
        return DISP_E_TYPEMISMATCH;
    }
    // Only finite numbers can overflow here; an infinity or NaN passes through to the float.
    if (std::isfinite(*number) &&
        std::fabs(*number) > static_cast<double>(std::numeric_limits<float>::max())) {
        return DISP_E_OVERFLOW;
    }
    out = static_cast<float>(*number);
    return S_OK;
}

HRESULT DispToBool(const CDispValue& value, bool& out) {
    const std::optional<double> number = AsNumber(value);
    if (!number) {
        return DISP_E_TYPEMISMATCH;
    }
    // No rounding takes place, so 0.25 is true.
    out = *number != 0.0;
    return S_OK;
}
