#include "runtime/core/device/CTxPcktNQThread.h"

#include <thread>

#include "runtime/core/device/CCICard.h"
#include "runtime/core/state/CPositionStores.h"

void CTxPcktNQThread::CheckAudioBusTest(std::span<const uint8_t> packet) {
    if (packet.size() < CardPacket::kHeaderSize || CardPacket::Opcode(packet) >= 0x20 ||
        CardPacket::SubType(packet) != 1) {
        return;
    }
    const CPositionStores* position = m_services.position;
    if (position == nullptr || position->GetState() != PS_RUNNING || position->IsAudioBusTestEnabled() == 0) {
        return;
    }
    if (m_services.stopAudioBusTest) {
        m_services.stopAudioBusTest();
    }
}

int CTxPcktNQThread::SendPacket(std::span<const uint8_t> packet, int /*code*/) {
    if (m_services.position != nullptr && m_services.position->GetState() == PS_DEMO_MODE) {
        return 1;  // Demo Mode: nothing reaches the cards
    }
    CheckAudioBusTest(packet);
    m_transmitQueue.Enqueue(packet);
    ResumeUntilRunning(0);
    return 1;
}

int CTxPcktNQThread::Run() {
    CardPacket::Buffer packet{};
    while (m_nStopFlag.load() == 0) {
        // Suspended (Demo Mode) it waits here; a packet sent to it resumes it.
        WaitWhileSuspended();
        if (m_nPauseFlag.load() != 0) {
            IdleFor(std::chrono::milliseconds(10));
            continue;
        }
        // The count is taken before the look: a packet queued after the
        // queue was found empty has moved it on, so the wait ends at once
        // instead of after the whole wait.
        const uint64_t seen = WakeCount();
        if (!m_transmitQueue.Dequeue(packet)) {
            if (m_emptyQueueHook) {
                m_emptyQueueHook();
            }
            // Wait for the next post rather than spinning; a post wakes us.
            IdleSince(seen, m_idleWait);
            continue;
        }
        if (m_nPauseFlag.load() != 0) {
            continue;  // paused meanwhile: the packet is dropped
        }
        for (int attempt = 1; attempt <= kTries; ++attempt) {
            if (m_pCard != nullptr && m_pCard->SendPacket(packet.data(), 100) == 1) {
                break;
            }
            // Refused: the card has not taken the packet before. The next
            // try (or, after the last, the next packet) goes as soon as the
            // device says it has, and after the pause at the latest.
            const auto pause = attempt < kTries ? 2 * m_retryWait : m_retryWait;
            if (m_pCard != nullptr) {
                m_pCard->WaitForSendRoom(pause);
            } else {
                std::this_thread::sleep_for(pause);
            }
            if (m_nPauseFlag.load() != 0) {
                break;
            }
        }
    }
    return 0;
}
