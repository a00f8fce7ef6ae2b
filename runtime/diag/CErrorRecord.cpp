/*
 * Converts an error record to and from its fixed 20-byte form, byte by byte, so the result depends
 * on neither the host's byte order nor struct padding. Encode and Decode must keep the same
 * offsets and widths.
 */
#include "runtime/diag/CErrorRecord.h"

namespace {

// Low byte first: 0x0102 in two bytes becomes 02 01.
void PutLe(uint8_t* out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        out[i] = static_cast<uint8_t>(value >> (8 * i));
    }
}

uint32_t GetLe(const uint8_t* in, int bytes) {
    uint32_t value = 0;
    for (int i = 0; i < bytes; ++i) {
        value |= static_cast<uint32_t>(in[i]) << (8 * i);
    }
    return value;
}

}  // namespace

void CErrorRecord::Encode(uint8_t* out) const {
    PutLe(out, static_cast<uint32_t>(code), 4);
    PutLe(out + 4, detail, 2);
    PutLe(out + 6, static_cast<uint16_t>(location), 2);
    PutLe(out + 8, raisedAt, 4);
    PutLe(out + 12, active, 4);
    PutLe(out + 16, clearedAt, 4);
}

CErrorRecord CErrorRecord::Decode(const uint8_t* in) {
    CErrorRecord r;
    r.code = static_cast<int32_t>(GetLe(in, 4));
    r.detail = static_cast<uint16_t>(GetLe(in + 4, 2));
    // The cast through uint16_t keeps the sign: bytes FE FF read as 0xFFFE and become -2.
    r.location = static_cast<int16_t>(static_cast<uint16_t>(GetLe(in + 6, 2)));
    r.raisedAt = GetLe(in + 8, 4);
    r.active = GetLe(in + 12, 4);
    r.clearedAt = GetLe(in + 16, 4);
    return r;
}
