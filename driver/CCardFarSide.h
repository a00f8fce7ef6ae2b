#pragma once

#include "driver/CSimulatedCicCard.h"
#include "driver/ICicCardPeer.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <span>
#include <vector>

// The far side of the simulated card as a queue: what the host sent is kept
// until taken with Receive; Send hands a packet to the card for the host. A
// handler, when set, sees each packet from the host instead of the queue
// (an echo for measurements, or a rack simulator).
class CCardFarSide final : public ICicCardPeer {
public:
    explicit CCardFarSide(CSimulatedCicCard& card);
    ~CCardFarSide() override;
    CCardFarSide(const CCardFarSide&) = delete;
    CCardFarSide& operator=(const CCardFarSide&) = delete;

    void Send(std::span<const uint8_t> packet);
    std::optional<std::vector<uint8_t>> Receive(std::chrono::milliseconds timeout = std::chrono::seconds(5));
    size_t Waiting();
    void SetHandler(std::function<void(std::span<const uint8_t>)> handler);

    void OnPacketFromHost(std::span<const uint8_t> packet) override;

private:
    CSimulatedCicCard& m_card;
    std::mutex m_lock;
    std::condition_variable m_signal;
    std::deque<std::vector<uint8_t>> m_fromHost;
    std::function<void(std::span<const uint8_t>)> m_handler;
};
