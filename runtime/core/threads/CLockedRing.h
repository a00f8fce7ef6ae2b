#pragma once

#include <array>
#include <cstddef>
#include <mutex>

// A ring of N slots under one lock, written at the write index and read
// oldest first at the read index. One slot stays free between them, so it
// holds at most N - 1 entries; a put into a full ring drops the oldest.
template <class Slot, size_t N>
class CLockedRing {
public:
    void Put(const Slot& slot) {
        std::lock_guard guard(m_lock);
        m_slots[m_write] = slot;
        m_write = (m_write + 1) % N;
        if (m_write == m_read) {
            m_read = (m_read + 1) % N;
        }
    }
    // The oldest entry, taken out; false when the ring is empty.
    bool Get(Slot& slot) {
        std::lock_guard guard(m_lock);
        if (m_read == m_write) {
            return false;
        }
        slot = m_slots[m_read];
        m_read = (m_read + 1) % N;
        return true;
    }
    bool IsEmpty() const {
        std::lock_guard guard(m_lock);
        return m_read == m_write;
    }
    void Clear() {
        std::lock_guard guard(m_lock);
        m_write = 0;
        m_read = 0;
    }

private:
    mutable std::mutex m_lock;
    size_t m_write = 0;
    size_t m_read = 0;
    std::array<Slot, N> m_slots{};
};
