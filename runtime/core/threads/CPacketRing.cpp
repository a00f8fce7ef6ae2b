/*
 * Implements a bounded packet queue in which Enqueue moves only the write index and Dequeue only
 * the read index, both under one lock. PacketCopyLength sets how many bytes go in and, from the
 * stored header, how many come out.
 */
#include "runtime/core/threads/CPacketRing.h"

#include <algorithm>

size_t PacketCopyLength(std::span<const uint8_t> packet) {
    if (packet.size() < CardPacket::kHeaderSize) {
        return 0;
    }
    return std::min(CardPacket::kMaxSize, CardPacket::TotalSize(packet));
}

CPacketRing::CPacketRing(int slots) {
    if (slots > 0) {
        m_slots.resize(static_cast<size_t>(slots));
        for (auto& slot : m_slots) {
            slot.fill(0);
        }
    }
}

bool CPacketRing::Enqueue(std::span<const uint8_t> packet) {
    // Fewer than two slots can hold nothing, as one stays free; refusing them here also avoids a
    // modulo by zero below.
    const size_t length = PacketCopyLength(packet);
    // A packet must hold the bytes its header announces.
    if (length == 0 || packet.size() < length || m_slots.size() < 2) {
        return false;
    }
    std::lock_guard guard(m_lock);
    const int slots = GetSlotCount();
    const int next = (m_write + 1) % slots;
    if (next == m_read) {
        return false;  // full: keep what is queued
    }
    auto& slot = m_slots[static_cast<size_t>(m_write)];
    // Clears what a longer earlier packet left behind in the reused slot.
    slot.fill(0);
    std::copy_n(packet.begin(), length, slot.begin());
    m_write = next;
    return true;
}

bool CPacketRing::Dequeue(std::span<uint8_t> out) {
    std::lock_guard guard(m_lock);
    if (m_read == m_write || out.size() < CardPacket::kMaxSize) {
        return false;
    }
    const auto& slot = m_slots[static_cast<size_t>(m_read)];
    std::copy_n(slot.begin(), PacketCopyLength(slot), out.begin());
    m_read = (m_read + 1) % GetSlotCount();
    return true;
}

bool CPacketRing::IsEmpty() const {
    std::lock_guard guard(m_lock);
    return m_read == m_write;
}

int CPacketRing::GetCount() const {
    std::lock_guard guard(m_lock);
    const int slots = GetSlotCount();
    // Adding slots keeps the difference positive after a wrap: with 600 slots, write 2 and read
    // 598, (2 - 598 + 600) % 600 gives 4.
    return slots == 0 ? 0 : (m_write - m_read + slots) % slots;
}
