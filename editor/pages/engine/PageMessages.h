#pragma once

#include <cstdint>
#include <string>

// The messages a page shows when a value is refused, one set for every page
// and sheet, and the box they are shown in.
namespace page_messages {

inline constexpr const char* kCaption = "Varenta NT";

std::string NotAnInteger();
std::string NotANumber();
std::string IntegerOutOfRange(int64_t low, int64_t high);
// The bounds are shown as the shortest texts that read back.
std::string NumberOutOfRange(double low, double high);
std::string TextTooLong(int limit);

// Shows one of them (OK, exclamation).
void Show(const std::string& message);

}  // namespace page_messages
