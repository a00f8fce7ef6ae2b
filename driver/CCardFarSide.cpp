/*
 * Registers itself as the card's peer for its lifetime, so the card must outlive it. Packets from
 * the host are copied into a queue under the lock, or passed to the handler if one is set.
 */
#include "driver/CCardFarSide.h"

CCardFarSide::CCardFarSide(CSimulatedCicCard& card) : m_card(card) {
    m_card.SetPeer(this);
}

CCardFarSide::~CCardFarSide() {
    m_card.SetPeer(nullptr);
}

void CCardFarSide::Send(std::span<const uint8_t> packet) {
    m_card.InjectPacket(packet);
}

std::optional<std::vector<uint8_t>> CCardFarSide::Receive(std::chrono::milliseconds timeout) {
    std::unique_lock lock(m_lock);
    // The predicate covers packets queued before the wait and spurious wake-ups.
    if (!m_signal.wait_for(lock, timeout, [this] { return !m_fromHost.empty(); })) {
        return std::nullopt;
    }
    std::vector<uint8_t> packet = std::move(m_fromHost.front());
    m_fromHost.pop_front();
    return packet;
}

size_t CCardFarSide::Waiting() {
    std::lock_guard lock(m_lock);
    return m_fromHost.size();
}

void CCardFarSide::SetHandler(std::function<void(std::span<const uint8_t>)> handler) {
    std::lock_guard lock(m_lock);
    m_handler = std::move(handler);
}

void CCardFarSide::OnPacketFromHost(std::span<const uint8_t> packet) {
    std::function<void(std::span<const uint8_t>)> handler;
    {
        std::lock_guard lock(m_lock);
        if (!m_handler) {
            m_fromHost.emplace_back(packet.begin(), packet.end());
            m_signal.notify_all();
            return;
        }
        handler = m_handler;
    }
    // Called on a copy with the lock released, so the handler may itself call SetHandler or
    // Waiting without deadlock.
    handler(packet);
}
