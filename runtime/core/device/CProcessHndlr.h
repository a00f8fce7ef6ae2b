#pragma once

#include <cstdint>
#include <span>

#include "runtime/core/device/CFunctionHndlr.h"

class CKelvoThread;

// A packet processor driven by its owning worker's run loop.
class CProcessHndlr : public CFunctionHndlr {
    DECLARE_SERIAL_CLASS(CProcessHndlr)
public:
    explicit CProcessHndlr(CKelvoThread* owner = nullptr) : m_pOwner(owner) {}

    // One step of the owning thread's work; the base suspends the owner
    // (a post resumes it).
    virtual void ProcessStep();

    // Hands a packet to the owning thread's transmit thread.
    int QueuePacket(std::span<const uint8_t> packet);
    int IsOutputQueueEmpty() const;
    int IsInputQueueEmpty() const;
    // The owner's next inbound packet, or null.
    const uint8_t* DequeuePacket();
    int IsNotPaused() const;

    CKelvoThread* GetOwner() const { return m_pOwner; }
    void SetOwner(CKelvoThread* owner) { m_pOwner = owner; }

private:
    CKelvoThread* m_pOwner;
};
