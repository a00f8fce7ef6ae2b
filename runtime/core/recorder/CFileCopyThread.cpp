/*
 * Runs the copier's steps until the stop flag is set, resting after each one.
 */
#include "runtime/core/recorder/CFileCopyThread.h"

#include <chrono>

namespace {

constexpr auto kLoopRest = std::chrono::milliseconds(20);

}  // namespace

CFileCopyThread::CFileCopyThread(CCICard* device, CNotificationHost* notifications)
    : CKelvoThread(device), m_copier(this, notifications) {
    SetProcessHandler(&m_copier);
}

int CFileCopyThread::Run() {
    while (m_nStopFlag.load() == 0) {
        auto rest = kLoopRest;
        if (m_nPauseFlag.load() == 0) {
            // CopyStep's own wait is added to the fixed rest; while paused the thread just rests.
            rest += m_copier.CopyStep();
        }
        IdleFor(rest);
    }
    return 0;
}
