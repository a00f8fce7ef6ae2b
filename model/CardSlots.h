#pragma once

// The card slots of one card cage; a card's index on the bus is
// cage * kSlotsPerCage + slot.
inline constexpr int kSlotsPerCage = 16;
