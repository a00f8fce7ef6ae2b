#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The datagrams the key functions send to the network server, each built
// whole and exactly as long as it goes out (the ALI print and fax request
// is the ALI display's own, AliPrintRequest.h). Integers are 32-bit
// little-endian, texts zero-terminated within their fields (cut to the
// field's width − 1), unfilled bytes zero.
namespace KeyServerMessages {

inline constexpr int32_t kTypeQueuedCall = 13;
inline constexpr int32_t kTypeQueueEvent = 14;
inline constexpr int32_t kTypeSiteInfoRequest = 28;
inline constexpr int32_t kTypeCallNotes = 30;
inline constexpr int32_t kTypeCallNotesRequest = 31;

// The notes a call notes datagram carries (the field is 2048 bytes).
inline constexpr size_t kCallNotesWidth = 2048;

// Type 13 (100 bytes): a cleared dropped call's number, '(', ')' and '-'
// dropped from its first 31 characters (from all of them when it has at
// most 30), with the position, the operator (empty when none) and the time.
std::vector<uint8_t> BuildQueuedCall(std::string_view number, std::string_view positionName,
                                     std::string_view operatorName, uint32_t now);

// Type 14 (16 bytes): {14, 8, a, b}, the dropped-call query.
std::vector<uint8_t> BuildQueueEvent(int32_t a, int32_t b);

// Type 28 (44 bytes): the site information of a number for a group.
std::vector<uint8_t> BuildSiteInfoRequest(int32_t group, std::string_view number);

// Type 31 (44 bytes): the call notes of a number.
std::vector<uint8_t> BuildCallNotesRequest(std::string_view number);

// Type 30 (2144 bytes): the notes written for a call.
struct CallNotes {
    std::string lineName;
    std::string positionName;
    std::string operatorName;
    std::string notes;
    uint32_t callTime = 0;
    uint32_t sentTime = 0;
};
std::vector<uint8_t> BuildCallNotes(const CallNotes& notes);

}  // namespace KeyServerMessages
