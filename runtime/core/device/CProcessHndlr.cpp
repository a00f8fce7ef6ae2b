/*
 * Gives a packet handler access to its owner's queues and pause flag, with a fixed answer for each
 * call when there is no owner.
 */
#include "runtime/core/device/CProcessHndlr.h"

#include "runtime/core/device/CKelvoThread.h"

IMPLEMENT_SERIAL_CLASS(CProcessHndlr, CFunctionHndlr, 0)

void CProcessHndlr::ProcessStep() {
    if (m_pOwner != nullptr) {
        m_pOwner->SuspendThread();
    }
}

int CProcessHndlr::QueuePacket(std::span<const uint8_t> packet) {
    if (m_pOwner == nullptr || m_pOwner->GetTransmitThread() == nullptr) {
        return 0;
    }
    return m_pOwner->GetTransmitThread()->SendPacket(packet, 10);
}

int CProcessHndlr::IsOutputQueueEmpty() const {
    if (m_pOwner == nullptr || m_pOwner->GetTransmitThread() == nullptr) {
        // With no transmit thread nothing can be pending, so a caller waiting for the output to
        // drain is not held up.
        return 1;
    }
    return m_pOwner->GetTransmitThread()->IsTransmitQueueEmpty() ? 1 : 0;
}

int CProcessHndlr::IsInputQueueEmpty() const {
    return (m_pOwner == nullptr || m_pOwner->InboundQueue().IsEmpty()) ? 1 : 0;
}

const uint8_t* CProcessHndlr::DequeuePacket() {
    // The bytes lie in the owner's single current-packet buffer, so the next call that takes a
    // packet overwrites them.
    return m_pOwner != nullptr ? m_pOwner->NextPacket() : nullptr;
}

int CProcessHndlr::IsNotPaused() const {
    return (m_pOwner != nullptr && m_pOwner->m_nPauseFlag.load() == 0) ? 1 : 0;
}
