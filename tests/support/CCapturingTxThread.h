#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "runtime/core/device/CFunctionHndlr.h"
#include "runtime/core/device/CKelvoThread.h"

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
