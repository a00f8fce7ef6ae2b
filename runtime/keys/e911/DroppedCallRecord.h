#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// The dropped (abandoned) E911 calls as the positions and the network
// server exchange them.
namespace DroppedCall {

// The command that clears a dropped call at every position: opcode 94,
// sub-type 14, to 0x8000, 17 payload bytes: the group (low byte), then the
// calling number zero-padded in 16 bytes (at most 15 characters).
inline constexpr uint8_t kClearSubtype = 14;
inline constexpr uint16_t kClearLength = 17;
inline constexpr size_t kClearGroupOffset = 7;
inline constexpr size_t kClearNumberOffset = 8;
inline constexpr size_t kClearNumberWidth = 16;

// Writes the clear command's payload (kClearLength bytes from the packet
// header's end) into a packet buffer; false when the buffer is too short.
bool PutClearPayload(std::span<uint8_t> packet, int32_t group, std::string_view number);
// The number a received clear command names: its bytes from 8 up to the
// first zero, within the 16-byte field and the packet's payload (byte 6);
// empty for a packet too short to hold one.
std::string ClearedNumber(std::span<const uint8_t> packet);

// The server's record of the dropped calls of a group ("Abandoned Call
// Data"): a 32-bit entry count at byte 8, the 32-bit group at byte 12, then
// entries of 40 bytes from byte 16: the calling number (32 bytes,
// zero-terminated), a first and a second time (32-bit seconds each);
// integers little-endian.
inline constexpr size_t kRecordCountOffset = 8;
inline constexpr size_t kRecordGroupOffset = 12;
inline constexpr size_t kRecordEntriesOffset = 16;
inline constexpr size_t kRecordEntrySize = 40;
inline constexpr size_t kRecordNumberWidth = 32;

struct SEntry {
    std::string number;  // at most 32 characters, up to the first zero
    uint32_t firstTime = 0;
    uint32_t secondTime = 0;
};

struct SRecord {
    int32_t group = 0;
    std::vector<SEntry> entries;
};

// Reads a record: the entries the count gives, but never more than the
// bytes after the header hold ((size - 16) / 40). False, and nothing read,
// for a record shorter than its header.
bool ParseRecord(std::span<const uint8_t> record, SRecord& out);

}  // namespace DroppedCall
