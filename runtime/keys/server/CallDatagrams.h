#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string_view>
#include <vector>

#include "platform/CTime.h"

// The telephone call datagrams the main frame sends to the network server:
// the call summary of a line (type 9), the ALI data and the end of an E911
// call (type 11) and an abandoned E911 call (type 12). Integers are
// little-endian, times 32-bit seconds, texts NUL-terminated in their fields.
namespace CallDatagrams {

inline constexpr int32_t kTypeCallSummary = 9;
inline constexpr int32_t kTypeAliData = 11;
inline constexpr int32_t kTypeAbandonedCall = 12;
inline constexpr size_t kCallSummarySize = 44;
inline constexpr size_t kAliDataSize = 1016;
inline constexpr size_t kAbandonedCallSize = 612;
// Most data bytes of a type 11 datagram.
inline constexpr size_t kAliDataMax = 1000;
// Kinds of type 11.
inline constexpr int32_t kAliRecord = 0;
inline constexpr int32_t kEndRecord = 1;
// Width of the formatted ALI text of type 12.
inline constexpr size_t kAbandonedAliMax = 512;

// Type 9: line name, 0 for an E911 line else 1, answer and release time.
std::vector<uint8_t> MakeCallSummary(std::string_view line, bool e911, CTime answer, CTime release);

// Type 11: the kind, the number of data bytes and the data (cut to 1000).
std::vector<uint8_t> MakeAliData(int32_t kind, std::span<const uint8_t> data);

// The data of an end record: 2, 'E', the two characters of the position's
// ALI id when it is exactly two long (else two zeros), 3, and the XOR of
// the four bytes after the first.
std::vector<uint8_t> MakeEndRecordData(std::string_view aliPositionId);

struct SAbandonedCall {
    std::string_view line;
    std::string_view firstAni;
    std::string_view secondAni;
    CTime callTime;
    CTime ringStartTime;
    CTime stateTime;
    // The ALI text as formatted for display; empty when the line has none.
    std::string_view aliText;
};

// Type 12.
std::vector<uint8_t> MakeAbandonedCall(const SAbandonedCall& call);

// A call record (type 8, and the content of a stored ".clg" file): a
// 488-byte header, whose last twelve bytes hold the lengths of the three
// texts that follow it.
inline constexpr size_t kCallRecordHeader = 488;
// The length a call record says it has: its header and its three texts (a
// length field the bytes do not hold counts 0).
uint64_t CallRecordLength(std::span<const uint8_t> record);

// Appends one datagram to a record file, creating it (and its folder) when
// missing. The
// file is written whole to a temporary file and renamed over the old one,
// so a failed write leaves the records already there as they were. False
// when the file cannot be read or written.
bool AppendRecord(const std::filesystem::path& file, std::span<const uint8_t> datagram);

}  // namespace CallDatagrams
