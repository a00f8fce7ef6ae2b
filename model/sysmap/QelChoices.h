#pragma once

#include <array>
#include <span>

// Texts the editor shows for the enumerated settings of the system map; the
// index of a text is the value stored.

namespace qel_choices {
inline constexpr auto kStatisticsPrintInterval = std::to_array<const char*>(
    {"Disabled", "Each Hour", "Each Shift", "Each Day", "Each Week", "Each Month"});
inline constexpr auto kShiftDuration = std::to_array<const char*>({"8 Hour", "12 Hour"});
inline constexpr auto kShiftStartingTime =
    std::to_array<const char*>({"Midnight", "1:00 AM", "2:00 AM", "3:00 AM", "4:00 AM", "5:00 AM", "6:00 AM",
                                "7:00 AM", "8:00 AM", "9:00 AM", "10:00 AM", "11:00 AM"});
inline constexpr auto kBaudRate = std::to_array<const char*>({"300", "600", "1200", "2400", "4800", "9600"});
inline constexpr auto kNetclockFormat = std::to_array<const char*>({"Format 0 (NENA)", "Format 1"});
inline constexpr auto kAliRequestMode =
    std::to_array<const char*>({"7 Digit Only", "10 Digit Only", "Automatic"});
inline constexpr auto kAliBaudRate = std::to_array<const char*>({"1200", "2400", "4800", "9600"});
inline constexpr auto kAliDataBits = std::to_array<const char*>({"7", "8"});
inline constexpr auto kAliParity = std::to_array<const char*>({"None", "Odd", "Even"});
inline constexpr auto kAliStopBits = std::to_array<const char*>({"1", "2"});
inline constexpr auto kBusyMuteMethod = std::to_array<const char*>({"1 Way", "2 Way"});
inline constexpr auto kE911CallPrintingMode =
    std::to_array<const char*>({"Only if server is down", "Always"});
}  // namespace qel_choices

// Statistics print interval.
inline constexpr std::span<const char* const> kStatisticsPrintIntervalChoices =
    qel_choices::kStatisticsPrintInterval;
// Shift duration.
inline constexpr std::span<const char* const> kShiftDurationChoices = qel_choices::kShiftDuration;
// Shift starting time.
inline constexpr std::span<const char* const> kShiftStartingTimeChoices = qel_choices::kShiftStartingTime;
// Netclock and CAD interface baud rates.
inline constexpr std::span<const char* const> kSerialBaudRateChoices = qel_choices::kBaudRate;
// Netclock format.
inline constexpr std::span<const char* const> kNetclockFormatChoices = qel_choices::kNetclockFormat;
// ALI request mode.
inline constexpr std::span<const char* const> kAliRequestModeChoices = qel_choices::kAliRequestMode;
// ALI port settings.
inline constexpr std::span<const char* const> kAliBaudRateChoices = qel_choices::kAliBaudRate;
inline constexpr std::span<const char* const> kAliDataBitsChoices = qel_choices::kAliDataBits;
inline constexpr std::span<const char* const> kAliParityChoices = qel_choices::kAliParity;
inline constexpr std::span<const char* const> kAliStopBitsChoices = qel_choices::kAliStopBits;
// E911 call printing mode.
inline constexpr std::span<const char* const> kE911CallPrintingModeChoices =
    qel_choices::kE911CallPrintingMode;
// Busy/mute method: the stored value is the index plus 1.
inline constexpr std::span<const char* const> kBusyMuteMethodChoices = qel_choices::kBusyMuteMethod;
