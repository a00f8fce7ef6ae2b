#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// Datagrams to the network server: a 32-bit type and a 32-bit length of
// the bytes after these eight first; every integer little-endian; texts
// NUL-terminated within fixed fields whose unused bytes are zero.
namespace ServerDatagram {

inline constexpr size_t kHeaderSize = 8;

// A zeroed datagram of `totalSize` bytes (at least the header) with its
// type and its length (total − 8) written.
std::vector<uint8_t> Make(int32_t type, size_t totalSize);

// Little-endian integers at a byte offset; a field that does not fit in
// the buffer is not written.
void PutInt16(std::span<uint8_t> bytes, size_t offset, uint16_t value);
void PutInt32(std::span<uint8_t> bytes, size_t offset, uint32_t value);
// The little-endian 32-bit integer at a byte offset; 0 for a field that
// does not fit in the bytes.
uint32_t GetInt32(std::span<const uint8_t> bytes, size_t offset);

// A text in a field of `width` bytes, cut to width − 1 characters so that
// its NUL always stays inside the field; the rest of the field is zeroed.
void PutText(std::span<uint8_t> bytes, size_t offset, size_t width, std::string_view text);
// The text in a field of `width` bytes at `offset`, up to its first zero,
// cut where the bytes end.
std::string GetText(std::span<const uint8_t> bytes, size_t offset, size_t width);

// The type and the length of a datagram's header (0 when it is shorter
// than a header).
int32_t TypeOf(std::span<const uint8_t> bytes);
uint32_t LengthOf(std::span<const uint8_t> bytes);

}  // namespace ServerDatagram
