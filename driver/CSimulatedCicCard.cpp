/*
 * Plays the card's side of the shared window. Host writes to its flag, injected packets and served
 * interrupts change the state under m_lock, and then Pump turns that state into events. Pump
 * releases the lock while it calls the interrupt line and the peer, with m_bPumping keeping other
 * threads out of the loop. Whatever those calls add is picked up when the loop tests the state
 * again.
 */
#include "driver/CSimulatedCicCard.h"

#include <algorithm>
#include <cstring>
#include <span>

#include "platform/CardPacket.h"

namespace {

constexpr size_t kTxOffset = 0;
constexpr size_t kRxOffset = 512;
constexpr size_t kCardFlag = 1022;
constexpr size_t kHostFlag = 1023;
constexpr uint8_t kFlagPacket = 2;
constexpr uint8_t kFlagTaken = 1;

}  // namespace

CSimulatedCicCard::CSimulatedCicCard() = default;

CSimulatedCicCard::~CSimulatedCicCard() {
    std::unique_lock lock(m_lock);
    m_signal.wait(lock, [this] { return !m_bPumping; });
}

void CSimulatedCicCard::SetPeer(ICicCardPeer* peer) {
    // Waits for an event in progress, so the old peer is no longer called
    // once this returns.
    std::unique_lock lock(m_lock);
    m_signal.wait(lock, [this] { return !m_bPumping; });
    m_pPeer = peer;
}

void CSimulatedCicCard::InjectPacket(std::span<const uint8_t> packet) {
    std::unique_lock lock(m_lock);
    // The cut at 510 bytes keeps the copy clear of the flags: 512 + 510 = 1022, the offset of the
    // card's flag.
    m_inbound.emplace_back(packet.begin(), packet.begin() + std::min(packet.size(), kReceiveAreaLength));
    Pump(lock);
}

void CSimulatedCicCard::HoldTransmit(bool hold) {
    std::unique_lock lock(m_lock);
    m_bHold = hold;
    Pump(lock);
}

// The caller holds m_lock, as WaitIdle does when it tests this.
bool CSimulatedCicCard::Idle() const {
    const bool txDone = !m_bTxSignalled || m_bHold;
    // A delivered packet the host has not acknowledged blocks the rest;
    // the card is idle when nothing more can happen without the host.
    const bool rxDone = m_inbound.empty() || m_bRxBusy;
    return txDone && rxDone && !m_bPumping && !m_bAwaitingService;
}

bool CSimulatedCicCard::WaitIdle(std::chrono::milliseconds timeout) {
    std::unique_lock lock(m_lock);
    return m_signal.wait_for(lock, timeout, [this] { return Idle(); });
}

std::array<uint8_t, CSimulatedCicCard::kWindowLength> CSimulatedCicCard::WindowSnapshot() {
    std::lock_guard lock(m_lock);
    return m_window;
}

std::vector<uint8_t> CSimulatedCicCard::PortWrites() {
    std::lock_guard lock(m_lock);
    return m_portWrites;
}

uint64_t CSimulatedCicCard::PacketsDelivered() {
    std::lock_guard lock(m_lock);
    return m_nDelivered;
}

uint64_t CSimulatedCicCard::PacketsAcknowledged() {
    std::lock_guard lock(m_lock);
    return m_nAcknowledged;
}

uint64_t CSimulatedCicCard::PacketsTaken() {
    std::lock_guard lock(m_lock);
    return m_nTaken;
}

uint8_t CSimulatedCicCard::ReadWindow(size_t offset) {
    std::lock_guard lock(m_lock);
    return offset < kWindowLength ? m_window[offset] : 0xFF;
}

void CSimulatedCicCard::WriteWindow(size_t offset, uint8_t value) {
    std::unique_lock lock(m_lock);
    if (offset >= kWindowLength) {
        return;
    }
    m_window[offset] = value;
    // Writes elsewhere in the window are just stored; a write to the host's flag is what makes the
    // card act.
    if (offset != kHostFlag) {
        return;
    }
    if (value == kFlagPacket) {
        m_bTxSignalled = true;
    } else if (value == kFlagTaken && m_bRxBusy) {
        m_bRxBusy = false;
        m_nAcknowledged += 1;
    }
    Pump(lock);
}

void CSimulatedCicCard::WriteWindowBuffer(size_t offset, const uint8_t* data, size_t count) {
    std::lock_guard lock(m_lock);
    if (offset >= kWindowLength) {
        return;
    }
    // Cut at the window's end: 100 bytes at offset 1000 store 24. A block write does not run the
    // card, even if it covers the host's flag.
    std::memcpy(m_window.data() + offset, data, std::min(count, kWindowLength - offset));
}

uint8_t CSimulatedCicCard::ReadPort() {
    return 0xFF;
}

void CSimulatedCicCard::WritePort(uint8_t value) {
    std::lock_guard lock(m_lock);
    m_portWrites.push_back(value);
}

void CSimulatedCicCard::SetInterruptLine(std::function<void()> raise) {
    std::unique_lock lock(m_lock);
    m_signal.wait(lock, [this] { return !m_bPumping; });
    m_raise = std::move(raise);
    // An interrupt of the old line is never served now.
    m_bAwaitingService = false;
    Pump(lock);
}

void CSimulatedCicCard::InterruptServed() {
    std::unique_lock lock(m_lock);
    m_bAwaitingService = false;
    Pump(lock);
}

void CSimulatedCicCard::Pump(std::unique_lock<std::mutex>& lock) {
    if (m_bPumping) {
        // The thread at work sees the new state before it stops.
        return;
    }
    m_bPumping = true;
    while (!m_bAwaitingService) {
        // A reference is enough although it is used unlocked: SetInterruptLine waits for
        // m_bPumping to clear before it replaces the function.
        const std::function<void()>& raise = m_raise;
        if (m_bTxSignalled && !m_bHold) {
            // Take the packet: its header and payload, at most a whole packet.
            const size_t length = std::min(
                CardPacket::TotalSize(std::span(m_window).subspan(kTxOffset, CardPacket::kHeaderSize)),
                CardPacket::kMaxSize);
            CardPacket::Buffer packet;
            std::copy_n(m_window.begin() + kTxOffset, length, packet.begin());
            m_bTxSignalled = false;
            m_window[kCardFlag] = kFlagTaken;
            m_nTaken += 1;
            // Without an interrupt line nobody would report service, so the card does not wait for
            // it and goes straight on.
            m_bAwaitingService = static_cast<bool>(raise);
            ICicCardPeer* peer = m_pPeer;
            lock.unlock();
            // The service routine reads the window and reports InterruptServed, both of which take
            // m_lock. If service is put off instead, the loop ends and InterruptServed starts it
            // again later.
            if (raise) {
                raise();
            }
            if (peer != nullptr) {
                peer->OnPacketFromHost(std::span(packet.data(), length));
            }
            lock.lock();
        } else if (!m_bRxBusy && !m_inbound.empty()) {
            const std::vector<uint8_t> packet = std::move(m_inbound.front());
            m_inbound.pop_front();
            std::copy(packet.begin(), packet.end(), m_window.begin() + kRxOffset);
            m_window[kCardFlag] = kFlagPacket;
            m_bRxBusy = true;
            m_nDelivered += 1;
            m_bAwaitingService = static_cast<bool>(raise);
            lock.unlock();
            if (raise) {
                raise();
            }
            lock.lock();
        } else {
            break;
        }
    }
    m_bPumping = false;
    // Wakes WaitIdle, the two setters and the destructor, which wait on this state.
    m_signal.notify_all();
}
