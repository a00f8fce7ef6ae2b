/*
 * Builds and reads flat byte datagrams field by field, at offsets the caller gives. Make fixes the
 * size and writes the header; the other Put functions fill fields in place and never grow the
 * buffer. A field that does not fit whole is skipped without a report, and the readers answer 0 or
 * a shorter text, so callers must size the datagram correctly themselves.
 */
#include "runtime/keys/server/ServerDatagram.h"

#include <algorithm>
#include <cstring>

namespace ServerDatagram {

std::vector<uint8_t> Make(int32_t type, size_t totalSize) {
    std::vector<uint8_t> bytes(std::max(totalSize, kHeaderSize), 0);
    PutInt32(bytes, 0, static_cast<uint32_t>(type));
    // Taken from the real buffer size: 100 bytes give 92, and a request below the header size
    // gives 0.
    PutInt32(bytes, 4, static_cast<uint32_t>(bytes.size() - kHeaderSize));
    return bytes;
}

void PutInt16(std::span<uint8_t> bytes, size_t offset, uint16_t value) {
    if (bytes.size() < offset + 2) {
        return;
    }
    bytes[offset] = static_cast<uint8_t>(value & 0xFF);
    bytes[offset + 1] = static_cast<uint8_t>(value >> 8);
}

void PutInt32(std::span<uint8_t> bytes, size_t offset, uint32_t value) {
    if (bytes.size() < offset + 4) {
        return;
    }
    // Shifting makes the byte order independent of the host: 0x01020304 is stored as 04 03 02 01.
    for (size_t i = 0; i < 4; ++i) {
        bytes[offset + i] = static_cast<uint8_t>(value >> (8 * i));
    }
}

void PutText(std::span<uint8_t> bytes, size_t offset, size_t width, std::string_view text) {
    if (width == 0 || bytes.size() < offset + width) {
        return;
    }
    const size_t count = std::min(text.size(), width - 1);
    // Zeroing the field first removes any longer earlier text and supplies the terminating NUL.
    std::fill_n(bytes.begin() + static_cast<std::ptrdiff_t>(offset), width, uint8_t{0});
    std::copy_n(text.begin(), count, bytes.begin() + static_cast<std::ptrdiff_t>(offset));
}

std::string GetText(std::span<const uint8_t> bytes, size_t offset, size_t width) {
    if (offset >= bytes.size()) {
        return {};
    }
    const size_t room = std::min(width, bytes.size() - offset);
    const auto* begin = reinterpret_cast<const char*>(bytes.data() + offset);
    // The search stops at the field's end, so a text without a NUL is returned at full width.
    return {begin, strnlen(begin, room)};
}

uint32_t GetInt32(std::span<const uint8_t> bytes, size_t offset) {
    if (bytes.size() < offset + 4) {
        return 0;
    }
    uint32_t value = 0;
    for (size_t i = 0; i < 4; ++i) {
        value |= static_cast<uint32_t>(bytes[offset + i]) << (8 * i);
    }
    return value;
}

int32_t TypeOf(std::span<const uint8_t> bytes) {
    return bytes.size() < kHeaderSize ? 0 : static_cast<int32_t>(GetInt32(bytes, 0));
}

uint32_t LengthOf(std::span<const uint8_t> bytes) {
    return bytes.size() < kHeaderSize ? 0 : GetInt32(bytes, 4);
}

}  // namespace ServerDatagram
