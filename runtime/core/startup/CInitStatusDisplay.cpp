/*
 * Turns the index of a start-up activity into its wording by a bounds-checked lookup in a constant
 * table.
 */
#include "runtime/core/startup/CInitStatusDisplay.h"

#include <array>

namespace {

// The position in the table is the index callers pass, so the order must stay. With fewer texts
// than kInitActivityCount the last ones would be empty without a compile error.
constexpr std::array<std::string_view, kInitActivityCount> kActivityTexts = {
    "Searching For Other Positions",
    "Initializing QEL Cards",
    "Local Initialization",
    "Completing System Initialization",
    "Waiting For Initialization",
    "Receiving Initialization Data",
    "Waiting For Computer Interface Card",
    "Waiting For Position Interface Card",
    "CAM Requested CPLD Data",
    "Sending CPLD Data To CAM",
    "Sending Program Data To CAM",
    "CAM Rebooting",
};

}  // namespace

std::string_view InitActivityText(int index) {
    if (index < 0 || index >= kInitActivityCount) {
        return {};
    }
    return kActivityTexts[static_cast<size_t>(index)];
}
