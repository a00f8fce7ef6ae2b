/*
 * Turns levels into the byte pairs of telephone card setup packets and starts such packets with a
 * zeroed body and a header.
 */
#include "runtime/core/cards/TelSetupFields.h"

#include <cmath>

#include "platform/CardPacket.h"

void PutReceiveGainPair(float level, uint8_t& first, uint8_t& second) {
    // A level of -9 gives gain 1, so the pair is 2 and 128.
    const double gain = std::pow(10.0, (-static_cast<double>(level) - 9.0) / 20.0);
    first = static_cast<uint8_t>(TruncateToInt32(gain + 1.0));
    second = static_cast<uint8_t>(TruncateToInt32(256.0 * gain / (gain + 1.0)));
}

void PutLevelAmplitude(float level, uint8_t& high, uint8_t& low) {
    PutWord(
        static_cast<uint32_t>(TruncateToInt32(32767.0 * std::pow(10.0, static_cast<double>(level) / 20.0))),
        high, low);
}

bool StartSetupPacket(std::span<uint8_t> buffer, size_t size, uint16_t source, uint16_t destination,
                      uint8_t opcode, uint8_t subtype) {
    if (buffer.size() < size) {
        return false;
    }
    std::fill_n(buffer.begin(), size, uint8_t{0});
    // The header must follow the zeroing, which would wipe it. The length passed leaves out the
    // header, so `size` must be at least kHeaderSize.
    CardPacket::WriteHeader(buffer, destination, source, opcode, subtype,
                            static_cast<uint16_t>(size - CardPacket::kHeaderSize));
    return true;
}
