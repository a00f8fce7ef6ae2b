#pragma once

#include <span>

// Choice texts of the enumerated settings of the ANI, audio distribution and
// channel keys. The index of a text is the value stored in the field; the
// editor finds a field's value by its text, so the texts stay as they are,
// blanks included.

// CAniMessageDisplay display type: 0 a call display, 1 emergency messages.
std::span<const char* const> AniDisplayTypeChoices();
// CAudioDistribution distribution type.
std::span<const char* const> AudioDistributionTypeChoices();
// CChannelCell transmit frequency: 0 the current frequency, 1 to 16.
std::span<const char* const> ChannelCellFrequencyChoices();
// CChannelCell burst type.
std::span<const char* const> ChannelCellBurstTypeChoices();
// CChannelCell display format.
std::span<const char* const> ChannelCellDisplayFormatChoices();
// CChannelFrequency frequency: 0 rotates, 1 to 16 a fixed frequency.
std::span<const char* const> ChannelFrequencyChoices();
