#pragma once

#include <cstdint>
#include <span>

// The far side of the simulated interface card: the rack behind it. The card
// hands every packet the host sends to its peer; the peer sends packets to
// the host with CSimulatedCicCard::InjectPacket.
class ICicCardPeer {
public:
    virtual ~ICicCardPeer() = default;
    // Called on the card's thread; must not wait for the host.
    virtual void OnPacketFromHost(std::span<const uint8_t> packet) = 0;
};
