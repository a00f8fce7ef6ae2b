#pragma once

#include <cstdint>

#include "platform/CardPacket.h"

class CKelvoThread;

// The transmit queue a card packet is handed to. Every sender in the
// program (key handlers, the phone lines, the takeover table, the alarm
// relay, the card runtimes, the start-up) builds a CCardPacket and hands it
// here; nothing needs to be or make a handler to send.
//
// Send may be called from the main thread and from the workers; an
// implementation keeps no state that needs a lock beyond what its queue has.
class CPacketSender {
public:
    virtual ~CPacketSender() = default;
    // Queues the packet for the card on behalf of `thread` (the calling
    // thread when null). 0 when nothing took it.
    virtual int Send(const CCardPacket& packet, CKelvoThread* thread = nullptr) = 0;
};

// The program's transmit queues: a worker's own transmit thread, else the
// first transmit thread, which serves the main thread. 0 while none runs.
class CTransmitQueueSender final : public CPacketSender {
public:
    int Send(const CCardPacket& packet, CKelvoThread* thread = nullptr) override;
};

// The sender the program's packets go through: the position runtime's
// (CPositionRuntime::PacketSender), the transmit queues unless another was
// set.
CPacketSender& ProgramPacketSender();

// Hands the packet to the program's sender.
int SendCardPacket(const CCardPacket& packet, CKelvoThread* thread = nullptr);

// A packet from this position: its source is the position's own address.
CCardPacket OwnCardPacket(uint16_t destination, uint8_t opcode, uint8_t subtype, uint16_t length);
CCardPacket OwnCardPacket(uint16_t destination, uint8_t opcode, uint8_t subtype,
                          std::initializer_list<uint8_t> payload);
