/*
 * Turns a statistics record into its 90 bytes and back, one byte at a time by shifts, so host byte
 * order and struct padding never matter. Encode and Decode each spell out the offsets, so a layout
 * change must be made in both.
 */
#include "runtime/core/statistics/CStatsRecord.h"

namespace {

// Lowest byte first: 0x1234 in 2 bytes becomes 0x34, 0x12.
void PutLE(std::span<uint8_t, CStatsRecord::kSize> out, size_t offset, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        out[offset + static_cast<size_t>(i)] = static_cast<uint8_t>(value >> (8 * i));
    }
}

uint32_t GetLE(std::span<const uint8_t, CStatsRecord::kSize> in, size_t offset, int bytes) {
    uint32_t value = 0;
    for (int i = 0; i < bytes; ++i) {
        // Widening before the shift keeps a top byte of 0x80 or more from overflowing a signed
        // int.
        value |= static_cast<uint32_t>(in[offset + static_cast<size_t>(i)]) << (8 * i);
    }
    return value;
}

// The key (2) and both starts (8) end at 10; five 8-byte receive periods end at 50.
constexpr size_t kReceiveOffset = 10;
constexpr size_t kTransmitOffset = 50;

}  // namespace

void CStatsRecord::Encode(std::span<uint8_t, kSize> out) const {
    PutLE(out, 0, key, 2);
    PutLE(out, 2, receiveStart, 4);
    PutLE(out, 6, transmitStart, 4);
    for (size_t k = 0; k < kPeriodCount; ++k) {
        PutLE(out, kReceiveOffset + 8 * k, static_cast<uint32_t>(receive[k].count), 4);
        PutLE(out, kReceiveOffset + 8 * k + 4, static_cast<uint32_t>(receive[k].seconds), 4);
        PutLE(out, kTransmitOffset + 8 * k, static_cast<uint32_t>(transmit[k].count), 4);
        PutLE(out, kTransmitOffset + 8 * k + 4, static_cast<uint32_t>(transmit[k].seconds), 4);
    }
}

CStatsRecord CStatsRecord::Decode(std::span<const uint8_t, kSize> bytes) {
    CStatsRecord record;
    record.key = static_cast<uint16_t>(GetLE(bytes, 0, 2));
    record.receiveStart = GetLE(bytes, 2, 4);
    record.transmitStart = GetLE(bytes, 6, 4);
    for (size_t k = 0; k < kPeriodCount; ++k) {
        record.receive[k].count = static_cast<int32_t>(GetLE(bytes, kReceiveOffset + 8 * k, 4));
        record.receive[k].seconds = static_cast<int32_t>(GetLE(bytes, kReceiveOffset + 8 * k + 4, 4));
        record.transmit[k].count = static_cast<int32_t>(GetLE(bytes, kTransmitOffset + 8 * k, 4));
        // For k = 4 this reads bytes 86 to 89, the last of the 90.
        record.transmit[k].seconds = static_cast<int32_t>(GetLE(bytes, kTransmitOffset + 8 * k + 4, 4));
    }
    return record;
}
