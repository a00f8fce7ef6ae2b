/*
 * Guards a small list of slot numbers with one lock; readers get a copy, so later changes never
 * disturb their loop.
 */
#include "runtime/core/state/CReservedAudioSlots.h"

#include <utility>

void CReservedAudioSlots::Add(uint8_t slot) {
    std::lock_guard guard(m_lock);
    m_slots.push_back(slot);
}

void CReservedAudioSlots::Replace(std::vector<uint8_t> slots) {
    std::lock_guard guard(m_lock);
    m_slots = std::move(slots);
}

std::vector<uint8_t> CReservedAudioSlots::GetAll() const {
    std::lock_guard guard(m_lock);
    return m_slots;
}
