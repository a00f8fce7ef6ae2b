/*
 * Two mutex-guarded queues pass samples between a stream's owner and the card's thread. The output
 * queue copies what it is given, while the input queue only refers to the owner's memory. Each
 * keeps a position within its front buffer, so a card request may end in the middle of a buffer or
 * span several.
 */
#include "runtime/core/audio/CAudioBufferQueues.h"

#include <algorithm>

void CAudioOutputQueue::Push(std::span<const int16_t> samples) {
    // Declared before the lock so that it is destroyed after the unlock: the played buffers'
    // memory is freed here without making the card's thread wait.
    std::vector<std::vector<int16_t>> spent;
    const std::lock_guard lock(m_lock);
    spent.swap(m_spent);
    if (!samples.empty()) {
        m_buffers.emplace_back(samples.begin(), samples.end());
    } else {
        // An empty buffer is done at the card's next call.
        m_buffers.emplace_back();
    }
}

int CAudioOutputQueue::Pull(std::span<int16_t> out) {
    int done = 0;
    const std::lock_guard lock(m_lock);
    size_t written = 0;
    // With buffers of 5 and 3 samples and room for 6, this takes 5 and then 1, leaves m_offset at
    // 1 and returns 1. The next request for 6 takes the last 2, adds 4 zeros and returns 1.
    while (!m_buffers.empty()) {
        const std::vector<int16_t>& buffer = m_buffers.front();
        const size_t count = std::min(buffer.size() - m_offset, out.size() - written);
        std::copy_n(buffer.begin() + static_cast<std::ptrdiff_t>(m_offset), count,
                    out.begin() + static_cast<std::ptrdiff_t>(written));
        written += count;
        m_offset += count;
        if (m_offset < buffer.size()) {
            break;
        }
        // Moving the buffer out keeps its samples from being freed on the card's thread; the next
        // Push or Clear frees them.
        m_spent.push_back(std::move(m_buffers.front()));
        m_buffers.pop_front();
        m_offset = 0;
        ++done;
    }
    std::fill(out.begin() + static_cast<std::ptrdiff_t>(written), out.end(), int16_t{0});
    return done;
}

int CAudioOutputQueue::Clear() {
    const std::lock_guard lock(m_lock);
    const int dropped = static_cast<int>(m_buffers.size());
    m_buffers.clear();
    m_spent.clear();
    // The offset belongs to the dropped front buffer; left standing, it would skip the start of
    // the next one queued.
    m_offset = 0;
    return dropped;
}

size_t CAudioOutputQueue::Queued() const {
    const std::lock_guard lock(m_lock);
    return m_buffers.size();
}

void CAudioInputQueue::Add(std::span<int16_t> buffer) {
    const std::lock_guard lock(m_lock);
    m_buffers.push_back(buffer);
}

int CAudioInputQueue::Push(std::span<const int16_t> in) {
    int done = 0;
    const std::lock_guard lock(m_lock);
    size_t taken = 0;
    // With two buffers of 4 and 6 samples coming in, the first is filled, the second holds 2 and
    // the result is 1.
    while (taken < in.size() && !m_buffers.empty()) {
        const std::span<int16_t> buffer = m_buffers.front();
        const size_t count = std::min(buffer.size() - m_filled, in.size() - taken);
        std::copy_n(in.begin() + static_cast<std::ptrdiff_t>(taken), count,
                    buffer.begin() + static_cast<std::ptrdiff_t>(m_filled));
        taken += count;
        m_filled += count;
        if (m_filled == buffer.size()) {
            m_buffers.pop_front();
            m_filled = 0;
            ++done;
        }
    }
    return done;
}

size_t CAudioInputQueue::Filled() const {
    const std::lock_guard lock(m_lock);
    return m_buffers.empty() ? 0 : m_filled;
}

void CAudioInputQueue::Clear() {
    // Push copies under this same lock, so once Clear returns the card's thread no longer writes
    // to the old buffers and the owner may release them.
    const std::lock_guard lock(m_lock);
    m_buffers.clear();
    m_filled = 0;
}

size_t CAudioInputQueue::Queued() const {
    const std::lock_guard lock(m_lock);
    return m_buffers.size();
}
