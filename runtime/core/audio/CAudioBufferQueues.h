#pragma once

#include <cstdint>
#include <deque>
#include <mutex>
#include <span>
#include <vector>

// The buffers of one output stream of a sound card, between the owner who
// queues them and the card's own thread that plays them. The card asks for
// a run of samples at a time, of any length; a buffer played to its end is
// done. Both sides lock only for the copy itself.
class CAudioOutputQueue {
public:
    // Queues a copy of `samples` (the caller may reuse its buffer at once).
    void Push(std::span<const int16_t> samples);
    // The card's side: fills `out` with the queued samples in order and
    // silence after them; the number of buffers played to their end.
    int Pull(std::span<int16_t> out);
    // Drops every queued buffer; how many were dropped.
    int Clear();
    // Buffers queued and not yet played to their end.
    size_t Queued() const;

private:
    mutable std::mutex m_lock;
    std::deque<std::vector<int16_t>> m_buffers;
    size_t m_offset = 0;  // into the first buffer
    // Played buffers, freed on the owner's side rather than the card's.
    std::vector<std::vector<int16_t>> m_spent;
};

// The buffers of one input stream of a sound card: the owner adds empty
// buffers, the card's thread fills them in the order they were added, and
// a full buffer is done. The owner may read the part of the buffer being
// filled that Filled() reports.
class CAudioInputQueue {
public:
    // Adds an empty buffer; it must stay alive until it is done or the
    // queue is cleared.
    void Add(std::span<int16_t> buffer);
    // The card's side: copies `in` into the buffers in turn; the number of
    // buffers filled to their end. Samples with no buffer to go to are lost.
    int Push(std::span<const int16_t> in);
    // Samples already in the buffer being filled.
    size_t Filled() const;
    // Forgets every buffer, done or not.
    void Clear();
    size_t Queued() const;

private:
    mutable std::mutex m_lock;
    std::deque<std::span<int16_t>> m_buffers;
    size_t m_filled = 0;  // of the first buffer
};
