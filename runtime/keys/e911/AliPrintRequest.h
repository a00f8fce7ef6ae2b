#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The print and fax request of an ALI record to the network server
// (message type 10). Built in a zeroed 2500-byte buffer; integers 32-bit
// little-endian; every text zero-terminated inside its field, cut to the
// field's width - 1 when longer:
//
//   0  type 10              4  total length - 8       8  0 print, 1 fax
//  12  fax number (24)     36  line name (24)        60  number text (32)
//  92  event time          96  zero (24)            120  screen group name (24)
// 144  position name (24) 168  operator name (64)
// 232..244  the lengths of parts 1 to 4
// 248  the parts, each followed by its zero, which its length counts
//
// Part 1 is the ALI text, parts 2 and 3 the TDD character and message texts,
// part 4 the operator's message. An empty part has length 0 and takes no
// room; parts 2 to 4 go in only while the total stays below 2500 bytes.
// The datagram is exactly the total length.
struct SAliPrintRequest {
    int32_t fax = 0;
    std::string faxNumber;
    std::string lineName;
    std::string numberText;
    uint32_t eventTime = 0;
    std::string groupName;
    std::string positionName;
    std::string operatorName;
    std::string aliText;
    std::string tddCharacters;
    std::string tddMessage;
    std::string message;
};

inline constexpr uint32_t kAliPrintRequestType = 10;
inline constexpr size_t kAliPrintRequestMax = 2500;
inline constexpr size_t kAliPrintRequestHeader = 248;

std::vector<uint8_t> BuildAliPrintRequest(const SAliPrintRequest& request);
