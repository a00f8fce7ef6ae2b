/*
 * Real-clock waits: one blocks the calling thread, the other waits on the given thread's inbound
 * queue.
 */
#include "runtime/core/startup/CStartUpTiming.h"

#include <chrono>
#include <thread>

#include "runtime/core/device/CKelvoThread.h"

void CStartUpTiming::Sleep(uint32_t ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

void CStartUpTiming::WaitForPacket(CKelvoThread& thread, uint32_t ms) {
    thread.WaitForInbound(std::chrono::milliseconds(ms));
}
