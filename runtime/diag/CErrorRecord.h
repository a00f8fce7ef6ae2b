#pragma once

#include <cstddef>
#include <cstdint>

// One entry of the error history, 20 bytes in the file, little-endian:
//   0  int32   code        error code
//   4  uint16  detail      code-specific detail (221: the bus number 1 to 8)
//   6  int16   location    card index (cage * 16 + slot), -2 local interface card, -3 own PIC
//   8  uint32  raisedAt    seconds since 1970
//  12  uint32  active      1 while the error stands, 0 once cleared
//  16  uint32  clearedAt   seconds since 1970, 0 while never cleared
struct CErrorRecord {
    int32_t code = 0;
    uint16_t detail = 0;
    int16_t location = 0;
    uint32_t raisedAt = 0;
    uint32_t active = 0;
    uint32_t clearedAt = 0;

    static constexpr size_t kSize = 20;

    // Writes the record's 20 bytes to `out`.
    void Encode(uint8_t* out) const;
    // Reads the record from 20 bytes at `in`.
    static CErrorRecord Decode(const uint8_t* in);

    bool operator==(const CErrorRecord&) const = default;
};
