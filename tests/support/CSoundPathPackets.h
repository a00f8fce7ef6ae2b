#pragma once

#include <string>
#include <vector>

#include "runtime/core/device/CPacketSender.h"

// Notes every packet sent as "DESTINATION OPCODE/SUBTYPE len LENGTH"
// (numbers in decimal), for tests of the sound path switches.
class CSoundPathPackets : public CPacketSender {
public:
    static constexpr const char* kOn = "65534 65/1 len 0";
    static constexpr const char* kOff = "65534 65/0 len 0";

    std::vector<std::string> sent;
    int Send(const CCardPacket& packet, CKelvoThread* /*thread*/) override {
        sent.push_back(std::to_string(packet.Destination()) + " " + std::to_string(packet.Opcode()) + "/" +
                       std::to_string(packet.SubType()) + " len " + std::to_string(packet.Length()));
        return 1;
    }
};
