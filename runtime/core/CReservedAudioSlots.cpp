/*
 * Appends and copies under one lock, so readers get a consistent copy; duplicates stay.
 */
#include "runtime/core/CReservedAudioSlots.h"

void CReservedAudioSlots::Add(uint8_t slot) {
    std::lock_guard guard(m_lock);
    m_slots.push_back(slot);
}

std::vector<uint8_t> CReservedAudioSlots::GetAll() const {
    std::lock_guard guard(m_lock);
    return m_slots;
}
