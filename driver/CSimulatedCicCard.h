#pragma once

#include "driver/ICicCardPeer.h"
#include "driver/IIsaBusCard.h"

#include <array>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <span>
#include <vector>

// The interface card in simulation: the 1 KB shared-memory window (transmit
// area at 0, receive area at 512, card-to-host flag at 1022, host-to-card
// flag at 1023), the control port and the interrupt line.
//
// The card's processor acts inside the access that gives it something to do,
// on the caller's thread, so no thread is woken per packet. When the host
// writes 2 to the host-to-card flag the card takes the packet from the
// transmit area (length byte 6 + 7 bytes), writes 1 to the card-to-host
// flag, raises the interrupt and hands the packet to the peer. Packets from
// the peer wait in the card until the receive area is free (the host wrote 1
// to its flag); each is placed in the receive area with flag 2 and an
// interrupt. One event is signalled at a time: the interrupt has been served
// before the card writes its flag again. One thread at a time carries the
// card's events; an access that finds another thread at it leaves the new
// work to that thread.
class CSimulatedCicCard final : public IIsaBusCard {
public:
    static constexpr PHYSICAL_ADDRESS kWindowAddress = 0xD0000;
    static constexpr size_t kWindowLength = 1024;
    static constexpr PHYSICAL_ADDRESS kPortAddress = 0x300;
    static constexpr uint32_t kInterruptLevel = 5;
    static constexpr size_t kReceiveAreaLength = 510;

    CSimulatedCicCard();
    ~CSimulatedCicCard() override;
    CSimulatedCicCard(const CSimulatedCicCard&) = delete;
    CSimulatedCicCard& operator=(const CSimulatedCicCard&) = delete;

    // Both setters wait for an event in progress; never call them from the
    // peer, the interrupt or a request completion.
    void SetPeer(ICicCardPeer* peer);
    // A packet from the rack to the host, as raw bytes (at most 510 are
    // placed in the receive area; the length byte is not checked, as the
    // card does not check it).
    void InjectPacket(std::span<const uint8_t> packet);
    // While held, a packet the host signals stays untaken in the transmit
    // area and the host gets no acknowledgement.
    void HoldTransmit(bool hold);
    // Waits until every injected packet is delivered and every signalled
    // transmit is taken (unless held); false on timeout.
    bool WaitIdle(std::chrono::milliseconds timeout = std::chrono::seconds(5));

    std::array<uint8_t, kWindowLength> WindowSnapshot();
    std::vector<uint8_t> PortWrites();
    uint64_t PacketsDelivered();     // placed in the receive area
    uint64_t PacketsAcknowledged();  // host wrote 1 to its flag
    uint64_t PacketsTaken();         // taken from the transmit area

    // IIsaBusCard.
    PHYSICAL_ADDRESS WindowAddress() const override { return kWindowAddress; }
    size_t WindowLength() const override { return kWindowLength; }
    PHYSICAL_ADDRESS PortAddress() const override { return kPortAddress; }
    uint32_t InterruptLevel() const override { return kInterruptLevel; }
    uint8_t* Window() override { return m_window.data(); }
    uint8_t ReadWindow(size_t offset) override;
    void WriteWindow(size_t offset, uint8_t value) override;
    void WriteWindowBuffer(size_t offset, const uint8_t* data, size_t count) override;
    uint8_t ReadPort() override;
    void WritePort(uint8_t value) override;
    void SetInterruptLine(std::function<void()> raise) override;
    void InterruptServed() override;

private:
    // Carries out what the card has to do, unless another thread already is.
    void Pump(std::unique_lock<std::mutex>& lock);
    bool Idle() const;

    std::mutex m_lock;
    std::condition_variable m_signal;
    std::array<uint8_t, kWindowLength> m_window{};
    std::vector<uint8_t> m_portWrites;
    std::deque<std::vector<uint8_t>> m_inbound;
    bool m_bTxSignalled = false;  // host wrote 2 to its flag
    bool m_bRxBusy = false;       // receive area holds a packet the host has not acknowledged
    bool m_bHold = false;
    bool m_bPumping = false;          // a thread is carrying the card's events
    bool m_bAwaitingService = false;  // the raised interrupt has not been served yet
    uint64_t m_nDelivered = 0;
    uint64_t m_nAcknowledged = 0;
    uint64_t m_nTaken = 0;
    std::function<void()> m_raise;
    ICicCardPeer* m_pPeer = nullptr;
};
