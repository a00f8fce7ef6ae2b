#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

// One statistics record: the running receive and transmit starts of a
// channel, receiver, position or telephone line, and its counts and seconds
// over the five rolling periods (hour, shift, day, week, month). The same 90
// bytes (little-endian, packed) travel between positions when a starting
// position takes the controlling position's counters.
struct CStatsRecord {
    static constexpr size_t kSize = 90;
    static constexpr int kPeriodCount = 5;

    struct Period {
        int32_t count = 0;
        int32_t seconds = 0;
        bool operator==(const Period&) const = default;
    };
    using Periods = std::array<Period, kPeriodCount>;

    // Card index (cage * 16 + slot) in bits 0-11, channel, receiver or line
    // number in bits 12-15.
    uint16_t key = 0;
    // Seconds since 1970 (local clock) of the running receive or
    // transmission; 0 when none runs.
    uint32_t receiveStart = 0;
    uint32_t transmitStart = 0;
    Periods receive{};
    Periods transmit{};

    void Encode(std::span<uint8_t, kSize> out) const;
    static CStatsRecord Decode(std::span<const uint8_t, kSize> bytes);

    // The key of a record's first two bytes.
    static uint16_t KeyOf(std::span<const uint8_t, kSize> bytes) {
        return static_cast<uint16_t>(bytes[0] | bytes[1] << 8);
    }

    bool operator==(const CStatsRecord&) const = default;
};
