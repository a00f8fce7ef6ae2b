#pragma once

#include <array>
#include <span>

// Texts the editor shows for the settings of the alert and transmit keys;
// the index of a text is the value stored.

namespace alert_choices {
inline constexpr auto kButtonOperation = std::to_array<const char*>({"Timed-Toggle", "Momentary"});
inline constexpr auto kBurstType = std::to_array<const char*>({"Current Burst", "Single", "DTMF"});
// Two blanks before a one-digit number.
inline constexpr auto kTransmitFrequency = std::to_array<const char*>(
    {"Current Frequency", "Frequency  1", "Frequency  2", "Frequency  3", "Frequency  4", "Frequency  5",
     "Frequency  6", "Frequency  7", "Frequency  8", "Frequency  9", "Frequency 10", "Frequency 11",
     "Frequency 12", "Frequency 13", "Frequency 14", "Frequency 15", "Frequency 16"});
}  // namespace alert_choices

// Button operation of the Alert and Alert Tone Live keys.
inline constexpr std::span<const char* const> kAlertButtonOperationChoices = alert_choices::kButtonOperation;
// Burst type of the Transmit key.
inline constexpr std::span<const char* const> kTransmitBurstTypeChoices = alert_choices::kBurstType;
// Transmit frequency of the Transmit key.
inline constexpr std::span<const char* const> kTransmitFrequencyChoices = alert_choices::kTransmitFrequency;
