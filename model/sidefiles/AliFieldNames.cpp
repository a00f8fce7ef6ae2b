/*
 * Holds the fixed table of ALI field names and looks names up in it by position.
 */
#include "model/sidefiles/AliFieldNames.h"

#include <array>

namespace {

// The position is the field number, from 0 for "NPA" to 29 for "Sector ID". Definitions store that
// number, so moving an entry would rename fields already saved.
constexpr std::array<const char*, 30> kAliFieldNames = {
    "NPA",
    "Calling Number",
    "House Number",
    "House Number Suffix",
    "Prefix Directional",
    "Street Name",
    "Street Suffix",
    "Post Directional",
    "Community Name",
    "State",
    "Location",
    "Customer Name",
    "Class Of Service",
    "Type Of Service",
    "Exchange",
    "ESN",
    "Main NPA",
    "Main Number",
    "Order Number",
    "Extract Date",
    "County ID",
    "Company ID",
    "Source ID",
    "Zip Code",
    "Zip +4",
    "X Coordinate",
    "Y Coordinate",
    "Z Coordinate",
    "Cell ID",
    "Sector ID",
};

}  // namespace

std::span<const char* const> AliFieldNames() {
    return kAliFieldNames;
}

std::string GetAliFieldName(int index) {
    const auto names = AliFieldNames();
    // A field number of -1, meaning none, gives an empty name.
    return index >= 0 && static_cast<size_t>(index) < names.size() ? names[static_cast<size_t>(index)]
                                                                   : std::string();
}
