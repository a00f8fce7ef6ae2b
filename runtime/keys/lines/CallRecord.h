#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

// The call record of a telephone call (message type 8 to the network
// server): a 488-byte header of fixed fields, then up to three texts (the
// formatted ALI text and the two TDD texts of an E911 call). Integers are
// 32-bit little-endian, times 32-bit seconds since 1970, texts
// zero-terminated within their fields.
namespace CallRecord {

inline constexpr int32_t kType = 8;
// The zeroed buffer a record is built in; the header; the length field of
// a record without texts.
inline constexpr size_t kBufferSize = 2500;
inline constexpr size_t kHeaderSize = 488;
inline constexpr uint32_t kBaseLength = 480;
// Field offsets and widths.
inline constexpr size_t kLineName = 8;
inline constexpr size_t kLineKind = 32;
inline constexpr size_t kCallingNumber = 36;
inline constexpr size_t kCallTime = 68;
inline constexpr size_t kRingStart = 72;
inline constexpr size_t kOnLineTime = 76;
inline constexpr size_t kPositionName = 80;
inline constexpr size_t kOperatorName = 104;
inline constexpr size_t kCallKind = 168;
inline constexpr size_t kDuration = 172;
inline constexpr size_t kHoldLength = 176;
inline constexpr size_t kCallerName = 180;
inline constexpr size_t kDialed = 244;
inline constexpr size_t kTransferNumber = 268;
inline constexpr size_t kTransferTime = 292;
inline constexpr size_t kBuiltTime = 296;
inline constexpr size_t kReleasedBy = 300;
inline constexpr size_t kSecondAni = 324;
inline constexpr size_t kRecordingName = 348;
inline constexpr size_t kPartLengths = 476;
inline constexpr size_t kNameWidth = 24;
inline constexpr size_t kNumberWidth = 32;
inline constexpr size_t kTextWidth = 64;
inline constexpr size_t kRecordingWidth = 128;

// What goes into one record.
struct Fields {
    std::string lineName;
    // 0 for an E911 (QTI) line, 1 for any other line.
    int32_t notE911 = 1;
    std::string callingNumber;
    uint32_t callTime = 0;
    uint32_t ringStart = 0;
    uint32_t onLineTime = 0;
    std::string positionName;
    std::string operatorName;
    // 0 outgoing, 1 incoming, 2 picked up from hold.
    int32_t callKind = 0;
    uint32_t duration = 0;
    uint32_t holdLength = 0;
    std::string callerName;
    std::string dialed;
    std::string transferNumber;
    uint32_t transferTime = 0;
    uint32_t builtTime = 0;
    std::string releasedBy;
    std::string secondAni;
    std::string recordingName;
    // The three texts of an E911 call, in order.
    std::string aliText;
    std::string tddChars;
    std::string tddMessage;
};

// Writes the record into the buffer (zeroed first; a buffer shorter than
// the header gets nothing and 0) and returns its total length: the header
// and the texts that went in. Every fixed text is cut to its field's
// width − 1. A text goes in with its terminating zero only when it still
// fits the buffer; one that does not is left out with length 0, and the
// length field always counts exactly what follows it.
size_t Build(const Fields& fields, std::span<uint8_t> buffer);

}  // namespace CallRecord
