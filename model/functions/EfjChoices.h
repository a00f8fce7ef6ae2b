#pragma once

#include <array>
#include <span>

// Texts the editor shows for the settings of the EFJ trunking keys; the
// index of a text is the value stored.

namespace efj_choices {
inline constexpr auto kDefaultVolume = std::to_array<const char*>({"0", "1", "2", "3", "4", "5", "6", "7"});
// The "Queue Column Display Selections", in the order of the flags.
inline constexpr auto kQueueColumns = std::to_array<const char*>(
    {"Date", "Status", "Priority", "Site Name", "Home Repeater #", "GID Number", "UID Number"});
}  // namespace efj_choices

// "Default Volume" of the EFJ Group Volume key.
inline constexpr std::span<const char* const> kEfjDefaultVolumeChoices = efj_choices::kDefaultVolume;
// Captions of the seven column flags of the EFJ call and emergency queues.
inline constexpr std::span<const char* const> kEfjQueueColumnCaptions = efj_choices::kQueueColumns;
