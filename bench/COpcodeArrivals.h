#pragma once

#include <array>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <span>

#include "driver/CCardFarSide.h"

// Counts the packets of each opcode that reach the simulated card at the far
// side of a road, and lets a benchmark wait for them. Packets that arrive
// while it lives are counted; send nothing across the road once it has gone.
class COpcodeArrivals {
public:
    explicit COpcodeArrivals(CCardFarSide& farSide) : m_farSide(farSide) {
        m_farSide.SetHandler([this](std::span<const uint8_t> packet) {
            if (packet.size() > 4) {
                {
                    std::lock_guard guard(m_lock);
                    ++m_counts[packet[4]];
                }
                m_arrived.notify_all();
            }
        });
    }
    ~COpcodeArrivals() { m_farSide.SetHandler({}); }
    COpcodeArrivals(const COpcodeArrivals&) = delete;
    COpcodeArrivals& operator=(const COpcodeArrivals&) = delete;

    // Waits up to two seconds until `count` packets of the opcode came in
    // all; false when they did not.
    bool WaitFor(uint8_t opcode, uint64_t count) {
        std::unique_lock guard(m_lock);
        return m_arrived.wait_for(guard, std::chrono::seconds(2), [&] { return m_counts[opcode] >= count; });
    }

private:
    CCardFarSide& m_farSide;
    std::mutex m_lock;
    std::condition_variable m_arrived;
    std::array<uint64_t, 256> m_counts{};
};
