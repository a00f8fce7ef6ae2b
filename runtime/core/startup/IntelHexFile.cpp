/*
 * Turns Intel HEX text into a memory image. ReadIntelHexFile loads the file, clears the buffer and
 * walks the text line by line, passing each candidate to DecodeIntelHexRecord, which checks
 * digits, length and checksum before a byte is used. An extended address record moves the base for
 * the data records after it, so record order matters. After a bad record the buffer keeps what was
 * stored before it, so callers must go by the return value.
 */
#include "runtime/core/startup/IntelHexFile.h"

#include <algorithm>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/FileSystem.h"
#include "platform/Log.h"

namespace {

constexpr std::string_view kEndOfFileRecord = ":00000001FF";
// The shortest record line that carries anything: a data record of one
// byte (':', count, address, type, one byte, checksum).
constexpr size_t kMinimumRecordLength = 13;
// Characters of a record besides its data: ':', count (2), address (4),
// type (2), checksum (2).
constexpr size_t kRecordOverhead = 11;
// A CPLD image file is a few hundred kilobytes; a file far beyond that is
// not one.
constexpr size_t kMaxHexFileBytes = size_t{16} << 20;

// Reads two digits, high one first: "A5" gives 10, then 10 * 16 + 5 = 165. The caller must make
// sure that both characters exist.
std::optional<uint8_t> HexByte(std::string_view text, size_t pos) {
    uint8_t value = 0;
    for (size_t i = pos; i < pos + 2; ++i) {
        const char c = text[i];
        uint8_t digit = 0;
        if (c >= '0' && c <= '9') {
            digit = static_cast<uint8_t>(c - '0');
        } else if (c >= 'A' && c <= 'F') {
            digit = static_cast<uint8_t>(c - 'A' + 10);
        } else if (c >= 'a' && c <= 'f') {
            digit = static_cast<uint8_t>(c - 'a' + 10);
        } else {
            return std::nullopt;
        }
        value = static_cast<uint8_t>(value << 4 | digit);
    }
    return value;
}

}  // namespace

std::optional<std::vector<uint8_t>> DecodeIntelHexRecord(std::string_view line, const char** why) {
    if (line.empty() || line.front() != ':') {
        *why = "no record mark";
        return std::nullopt;
    }
    if (line.size() < kRecordOverhead) {
        *why = "record cut short";
        return std::nullopt;
    }
    const auto count = HexByte(line, 1);
    if (!count) {
        *why = "not hexadecimal";
        return std::nullopt;
    }
    // Each data byte takes two characters: a count of 16 needs 11 + 32 = 43 characters, which
    // decode to 21 bytes.
    const size_t length = kRecordOverhead + 2 * size_t{*count};
    if (line.size() < length) {
        *why = "record cut short";
        return std::nullopt;
    }
    std::vector<uint8_t> bytes;
    bytes.reserve((length - 1) / 2);
    // The sum wraps at eight bits, so a valid record ends at 0: 00 00 00 01 FF adds up to 256.
    uint8_t sum = 0;
    for (size_t pos = 1; pos + 1 < length; pos += 2) {
        const auto byte = HexByte(line, pos);
        if (!byte) {
            *why = "not hexadecimal";
            return std::nullopt;
        }
        bytes.push_back(*byte);
        sum = static_cast<uint8_t>(sum + *byte);
    }
    if (sum != 0) {
        *why = "checksum wrong";
        return std::nullopt;
    }
    return bytes;
}

int ReadIntelHexFile(const std::filesystem::path& path, std::span<uint8_t> buffer) {
    // Read whole first, bounded and only from a regular file: a FIFO or a
    // device in the image's place must not hold the start-up.
    std::vector<uint8_t> bytes;
    // A failed load returns before the clearing, so the buffer keeps its former contents.
    if (!ReadFileToLoad(path, bytes, 0, kMaxHexFileBytes)) {
        return 0;
    }
    std::fill(buffer.begin(), buffer.end(), uint8_t{0});
    uint32_t base = 0;
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    size_t next = 0;
    for (int lineNumber = 1; next < text.size(); ++lineNumber) {
        // Without a further newline find gives npos, which min cuts to the text's size, so an
        // unterminated last line is still read.
        const size_t end = std::min(text.find('\n', next), text.size());
        std::string_view line = text.substr(next, end - next);
        next = end + 1;
        while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) {
            line.remove_suffix(1);
        }
        // Must come before the length check: this record has 11 characters and would be skipped as
        // too short.
        if (line == kEndOfFileRecord) {
            break;
        }
        if (line.size() < kMinimumRecordLength) {
            continue;
        }
        const char* why = "";
        const auto record = DecodeIntelHexRecord(line, &why);
        if (!record) {
            LogLine("CPLD image " + path.string() + ": bad record at line " + std::to_string(lineNumber) +
                    " (" + why + "), image not loaded");
            return 0;
        }
        // Bytes: count, address high, address low, type, data..., checksum.
        const uint8_t type = (*record)[3];
        if (type == 1) {
            break;
        }
        if (type == 4) {
            // Bytes 4 and 5 exist only with a count of at least two. They form the upper half of
            // the address: 00 01 gives a base of 0x10000.
            if ((*record)[0] >= 2) {
                base = static_cast<uint32_t>((*record)[4] << 8 | (*record)[5]) << 16;
            }
        } else if (type == 0) {
            uint32_t address = static_cast<uint32_t>((*record)[1] << 8 | (*record)[2]);
            const size_t count = (*record)[0];
            for (size_t i = 0; i < count; ++i, ++address) {
                // Added in 64 bits, so a high base cannot wrap round to the buffer's start.
                const uint64_t at = uint64_t{base} + address;
                if (at >= buffer.size()) {
                    // Counts as success, and the records after this point are not checked.
                    return 1;
                }
                buffer[at] = (*record)[4 + i];
            }
        }
    }
    return 1;
}
