#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "tests/runtime_core_status/StatusTestFixture.h"

namespace {

// Every opcode the status thread takes.
std::vector<uint8_t> StatusOpcodes() {
    std::vector<uint8_t> opcodes{0x07, 0x0B, 0xE1};
    for (int op = 0x20; op <= 0x5F; ++op) {
        opcodes.push_back(static_cast<uint8_t>(op));
    }
    return opcodes;
}

}  // namespace

// Packets of every status opcode and sub-type from every kind of card, of
// random bytes, short and long, whose length byte may claim more than the
// buffer holds: each is decoded without reading outside its buffer (the
// buffers are exactly sized, so the sanitizers see any such read).
TEST_F(CStatusTest, HostilePacketsReadNothingOutsideThemselves) {
    ThePositionState().SetTemporaryScp();
    std::mt19937 random(15);
    const uint16_t sources[] = {2, 5, 6, 7, 8, 10, 11, 12, 0xFFFD, 0xFFFE};
    for (const uint8_t opcode : StatusOpcodes()) {
        for (uint8_t sub = 0; sub < 32; ++sub) {
            for (const uint16_t source : sources) {
                for (size_t size : {7, 8, 10, 12, 15, 21, 40, 100, 255}) {
                    std::vector<uint8_t> packet(size);
                    for (uint8_t& b : packet) {
                        b = static_cast<uint8_t>(random());
                    }
                    packet[0] = 0x00;
                    packet[1] = 0x02;
                    packet[2] = static_cast<uint8_t>(source >> 8);
                    packet[3] = static_cast<uint8_t>(source);
                    packet[4] = opcode;
                    packet[5] = static_cast<uint8_t>(sub << 3 | (packet[5] & 7));
                    m_handler->HandlePacket(packet);
                    // The same bytes with a length byte that claims the rest.
                    packet[6] = static_cast<uint8_t>(size - 7);
                    m_handler->HandlePacket(packet);
                }
            }
        }
    }
    m_posts.Take();
    m_tx.m_packets.clear();
    // Inner lengths at their largest in a packet of the smallest size.
    for (const uint8_t opcode : {uint8_t{0x20}, uint8_t{0x2F}, uint8_t{0x32}}) {
        for (uint8_t sub = 0; sub < 32; ++sub) {
            std::vector<uint8_t> packet(7 + 7, 0xFF);
            packet[0] = 0x00;
            packet[1] = 0x02;
            packet[2] = 0x00;
            packet[3] = opcode == 0x32 ? 0x07 : 0x05;
            packet[4] = opcode;
            packet[5] = static_cast<uint8_t>(sub << 3);
            packet[6] = 7;
            m_handler->HandlePacket(packet);
        }
    }
}
