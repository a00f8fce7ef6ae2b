/*
 * Writes and reads the clear command for a dropped call, and reads the server's record of such
 * calls. Lengths that arrive inside the data are held against the real buffer size before any
 * field is read. Both readers take text through TextIn, which accepts a field with no closing
 * zero.
 */
#include "runtime/keys/e911/DroppedCallRecord.h"

#include <algorithm>
#include <cstring>

#include "platform/CardPacket.h"
#include "runtime/keys/server/ServerDatagram.h"

namespace DroppedCall {

namespace {

// The text of a field up to its first zero, never past the field.
std::string TextIn(std::span<const uint8_t> field) {
    const auto end = std::find(field.begin(), field.end(), uint8_t{0});
    return {field.begin(), end};
}

}  // namespace

bool PutClearPayload(std::span<uint8_t> packet, int32_t group, std::string_view number) {
    if (packet.size() < CardPacket::kHeaderSize + kClearLength) {
        return false;
    }
    // Zeroing first supplies the padding and the end mark: a 10-digit number leaves 6 zero bytes
    // in its 16-byte field.
    std::fill_n(packet.begin() + CardPacket::kHeaderSize, kClearLength, uint8_t{0});
    // Only the low byte travels, so group 300 would arrive as 44.
    packet[kClearGroupOffset] = static_cast<uint8_t>(group & 0xFF);
    const size_t n = std::min(number.size(), kClearNumberWidth - 1);
    std::memcpy(packet.data() + kClearNumberOffset, number.data(), n);
    return true;
}

std::string ClearedNumber(std::span<const uint8_t> packet) {
    if (packet.size() < CardPacket::kHeaderSize) {
        return {};
    }
    // The smaller of the received size and the size the header states counts, so neither can carry
    // the read past the other.
    const size_t end = std::min(packet.size(), CardPacket::TotalSize(packet));
    // This must come before the subtraction below, which is unsigned and would wrap.
    if (end <= kClearNumberOffset) {
        return {};
    }
    return TextIn(packet.subspan(kClearNumberOffset, std::min(end - kClearNumberOffset, kClearNumberWidth)));
}

bool ParseRecord(std::span<const uint8_t> record, SRecord& out) {
    if (record.size() < kRecordEntriesOffset) {
        return false;
    }
    const auto count = static_cast<int32_t>(ServerDatagram::GetInt32(record, kRecordCountOffset));
    const size_t room = (record.size() - kRecordEntriesOffset) / kRecordEntrySize;
    // A negative count must become 0 before the cast, which would make it huge. A 100-byte record
    // has room for (100 - 16) / 40 = 2 entries, so a count of 5 yields 2.
    const size_t n = count > 0 ? std::min(static_cast<size_t>(count), room) : 0;
    // Built aside so that out changes only once the whole record is read.
    SRecord parsed;
    parsed.group = static_cast<int32_t>(ServerDatagram::GetInt32(record, kRecordGroupOffset));
    parsed.entries.reserve(n);
    for (size_t i = 0; i < n; ++i) {
        const auto entry = record.subspan(kRecordEntriesOffset + i * kRecordEntrySize, kRecordEntrySize);
        parsed.entries.push_back({TextIn(entry.first(kRecordNumberWidth)),
                                  ServerDatagram::GetInt32(entry, kRecordNumberWidth),
                                  ServerDatagram::GetInt32(entry, kRecordNumberWidth + 4)});
    }
    out = std::move(parsed);
    return true;
}

}  // namespace DroppedCall
