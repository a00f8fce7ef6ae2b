#pragma once

#include <functional>
#include <utility>

#include "runtime/core/device/CKelvoThread.h"
#include "runtime/core/device/CTransmitServices.h"

// A transmit thread: its own queue of packets to write to the card device,
// up to 5 tries each, the next as soon as the device has room again and at
// most 100 ms after the one before; in Demo Mode nothing is queued. The
// position it asks about Demo Mode and the audio bus test comes with its
// services.
class CTxPcktNQThread : public CKelvoThread {
public:
    static constexpr int kTries = 5;

    explicit CTxPcktNQThread(CCICard* device = nullptr, CTransmitServices services = {})
        : CKelvoThread(device), m_services(std::move(services)) {}

    // Queues the packet and wakes the thread, unless the position is in
    // Demo Mode (the packet is dropped). Always 1.
    int SendPacket(std::span<const uint8_t> packet, int code) override;
    bool IsTransmitQueueEmpty() const override { return m_transmitQueue.IsEmpty(); }

    // A telephone-side packet (opcode below 0x20, sub-type 1) sent while
    // running with the digital audio bus test enabled ends that test first.
    void CheckAudioBusTest(std::span<const uint8_t> packet);

    // The longest pause between two tries is two waits of this length (one
    // after the last try).
    void SetRetryWait(std::chrono::milliseconds wait) { m_retryWait = wait; }
    // The longest wait on an empty queue; a packet sent to the thread ends it.
    void SetIdleWait(std::chrono::milliseconds wait) { m_idleWait = wait; }
    // Called on the thread each time it has found its queue empty, just
    // before it waits: lets a test queue a packet exactly there. Set before
    // the thread is created; unset, it costs one test of an empty function.
    void SetEmptyQueueHook(std::function<void()> hook) { m_emptyQueueHook = std::move(hook); }

protected:
    int Run() override;

private:
    const CTransmitServices m_services;
    CThreadSafeMsgQueue m_transmitQueue;
    std::chrono::milliseconds m_retryWait{50};
    std::chrono::milliseconds m_idleWait{100};
    std::function<void()> m_emptyQueueHook;
};
