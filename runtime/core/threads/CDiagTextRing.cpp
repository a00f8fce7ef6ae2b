/*
 * Stores text lines in zero-filled fixed slots.
 */
#include "runtime/core/threads/CDiagTextRing.h"

#include <algorithm>

void CDiagTextRing::Put(std::string_view line) {
    Slot slot{};
    // At most 79 characters are copied, so a zero always remains for Get to stop at.
    std::copy_n(line.data(), std::min(line.size(), kLineMax), slot.data());
    m_ring.Put(slot);
}

bool CDiagTextRing::Get(std::string& line) {
    Slot slot{};
    if (!m_ring.Get(slot)) {
        return false;
    }
    line.assign(slot.data(), std::find(slot.begin(), slot.end(), '\0'));
    return true;
}
