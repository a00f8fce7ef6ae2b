#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <span>
#include <vector>

#include "platform/CObject.h"
#include "platform/CardPacket.h"

// The bytes a queue copies of a card packet: 7 + byte 6 (the low eight
// bits of the payload length), at most 255. The length bits in byte 5 are
// never set in a packet of at most 255 bytes.
size_t PacketCopyLength(std::span<const uint8_t> packet);

// A locked ring of packet slots of 255 bytes, allocated once. The ring is
// empty when the read and write indexes are equal, so it holds at most
// slot count - 1 packets; a packet posted to a full ring is dropped and
// nothing already queued is overwritten.
class CPacketRing : public CObject {
public:
    explicit CPacketRing(int slotCount);
    CPacketRing(const CPacketRing&) = delete;
    CPacketRing& operator=(const CPacketRing&) = delete;

    // Copies the packet into the next slot. False (and nothing queued) when
    // the ring is full, or the packet is shorter than its header says.
    bool Enqueue(std::span<const uint8_t> packet);
    // Copies the oldest packet into `out` (at least 255 bytes); false and
    // `out` untouched when the ring is empty.
    bool Dequeue(std::span<uint8_t> out);
    bool IsEmpty() const;
    // Packets queued now.
    int GetCount() const;
    int GetSlotCount() const { return static_cast<int>(m_slots.size()); }

private:
    mutable std::mutex m_lock;
    std::vector<CardPacket::Buffer> m_slots;
    int m_read = 0;
    int m_write = 0;
};

// The inbound queue of every worker thread: 600 slots, 599 packets.
class CThreadSafeMsgQueue : public CPacketRing {
public:
    static constexpr int kSlots = 600;
    CThreadSafeMsgQueue() : CPacketRing(kSlots) {}
};

// A small queue with its slot count given; no slots when n <= 0.
class CSmallTSafeMsgQueue : public CPacketRing {
public:
    explicit CSmallTSafeMsgQueue(int slotCount) : CPacketRing(slotCount) {}
};
