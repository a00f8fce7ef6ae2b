#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <thread>

#include "driver/KernelTypes.h"

// The connected interrupt: its service routine and the lock that keeps it
// apart from the routines run through SynchronizeExecution. The thread that
// holds the lock is its owner; an interrupt the owner's own card access
// raises is latched and served when the owner lets go of the lock.
class CKInterrupt {
public:
    std::mutex m_lock;
    std::atomic<std::thread::id> m_owner{};
    bool m_bLatched = false;   // only the owner sets and clears it
    bool m_bConnected = true;  // under m_lock
    InterruptServiceRoutine m_isr = nullptr;
    void* m_pContext = nullptr;
    uint32_t m_vector = 0;
};
