#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "runtime/core/CFunctionHndlr.h"
#include "runtime/core/CKelvoThread.h"
#include "tests/support/CardPacketBuilder.h"

// A transmit thread that keeps what it is handed; installed as the first
// transmit thread (the main thread's) while it lives.
class CCapturingTxThread : public CKelvoThread {
public:
    CCapturingTxThread() { SetFirstTransmitThread(this); }
    ~CCapturingTxThread() override { SetFirstTransmitThread(nullptr); }
    CCapturingTxThread(const CCapturingTxThread&) = delete;
    CCapturingTxThread& operator=(const CCapturingTxThread&) = delete;

    int SendPacket(std::span<const uint8_t> packet, int) override {
        m_packets.emplace_back(packet.begin(), packet.end());
        return 1;
    }
    std::vector<std::vector<uint8_t>> m_packets;
};

// A runtime card at a cage and slot, reset as the card table leaves it.
template <class R>
std::unique_ptr<R> MakeResetCard(uint16_t cage, uint16_t slot) {
    auto card = std::make_unique<R>();
    card->m_card.m_wCage = cage;
    card->m_card.m_wSlot = slot;
    card->ResetStatus();
    return card;
}

// The configuration block a card builds; a test failure when the card does
// not build it whole.
template <class R>
std::array<uint8_t, R::kConfigBlockSize> Block(const R& card) {
    std::array<uint8_t, R::kConfigBlockSize> block{};
    EXPECT_EQ(card.BuildConfigBlock(block), R::kConfigBlockSize);
    return block;
}
