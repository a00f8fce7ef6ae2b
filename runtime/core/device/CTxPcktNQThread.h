#pragma once

#include <functional>

#include "runtime/core/device/CKelvoThread.h"

// A transmit thread: its own queue of packets to write to the card device,
// up to 5 tries 100 ms apart each; in Demo Mode nothing is queued.
class CTxPcktNQThread : public CKelvoThread {
public:
    static constexpr int kTries = 5;

    explicit CTxPcktNQThread(CCICard* device = nullptr) : CKelvoThread(device) {}

    // Queues the packet and wakes the thread, unless the position is in
    // Demo Mode (the packet is dropped). Always 1.
    int SendPacket(std::span<const uint8_t> packet, int code) override;
    bool IsTransmitQueueEmpty() const override { return m_transmitQueue.IsEmpty(); }

    // A telephone-side packet (opcode below 0x20, sub-type 1) sent while
    // running with the digital audio bus test enabled ends that test first.
    void CheckAudioBusTest(std::span<const uint8_t> packet);
    // What ends the audio bus test (the background diagnostics install it).
    static void SetAudioBusTestStopper(std::function<void()> stopper);

    // The pause between two tries is two waits of this length.
    void SetRetryWait(std::chrono::milliseconds wait) { m_retryWait = wait; }

protected:
    int Run() override;

private:
    CThreadSafeMsgQueue m_transmitQueue;
    std::chrono::milliseconds m_retryWait{50};
};
