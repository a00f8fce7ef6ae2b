/*
 * Maps a page's status number to its display text by table position, so the table must follow the
 * order of the Status values.
 */
#include "runtime/keys/paging/CEncoderStackEntry.h"

#include <array>

const char* CEncoderStackEntry::StatusText(int status) {
    static constexpr std::array<const char*, 6> kTexts{"Stacked", "Aborted", "SENDING",
                                                       "Sent",    "Invalid", "Timeout"};
    return status >= 0 && status < static_cast<int>(kTexts.size()) ? kTexts[static_cast<size_t>(status)] : "";
}
