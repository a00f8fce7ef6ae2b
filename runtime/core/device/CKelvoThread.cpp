/*
 * Runs worker threads that others can suspend, pause, wake and stop, with an inbound packet queue
 * and an optional transmit thread. CreateThread starts ThreadMain, which waits out a suspension,
 * goes through InitInstance, Run and ExitInstance, stops the transmit thread and marks the worker
 * as ended. The suspend count, wake count and ended mark change under m_stateLock, and the waits
 * share m_stateChanged. Workers that miss their stop timeout move to a process-wide list, which
 * later stops search for ended ones.
 */
#include "runtime/core/device/CKelvoThread.h"

#include <algorithm>
#include <exception>
#include <string>
#include <typeinfo>
#include <vector>

#include "platform/Log.h"
#include "platform/ThreadPriority.h"
#include "runtime/core/device/CProcessHndlr.h"
#include "runtime/core/device/CTxPcktNQThread.h"
#include "runtime/core/threads/CThreadAttacher.h"

namespace {

// Stays null on a thread that was not started through CreateThread.
thread_local CKelvoThread* t_current = nullptr;

// Workers that did not end in time: left running, kept alive to the end.
std::mutex g_strandedLock;
std::vector<std::unique_ptr<CKelvoThread>>& Stranded() {
    static auto* stranded =
        new std::vector<std::unique_ptr<CKelvoThread>>();  // never freed: they may still run
    return *stranded;
}

// Sets the calling thread's nice value a step (five) from the process's for
// each priority step; normal too, since a thread starts at its creator's
// value, which may be the raised start-up one. A value the process may not
// take is left alone.
void ApplyPriority(int priority) {
    SetCallingThreadPriority(static_cast<EThreadPriority>(std::clamp(priority, -1, 1)));
}

}  // namespace

CKelvoThread::CKelvoThread(CCICard* device) : m_pCard(device) {}

CKelvoThread::~CKelvoThread() {
    if (!m_thread.joinable()) {
        return;
    }
    if (m_ended.load()) {
        m_thread.join();  // ended on its own: it uses nothing of the object any more
        return;
    }
    // A subclass's members are gone by now, and its run loop may be using
    // them: such a worker is owned through a CWorkerPtr, which stops it first.
    if (m_subclass) {
        LogLine("a running worker thread was destroyed without being stopped first");
        std::terminate();
    }
    if (!Stop()) {
        // The object is going: its thread cannot be left running on it.
        LogLine("a worker thread being destroyed did not stop in time");
        std::terminate();
    }
}

CKelvoThread* CKelvoThread::Current() {
    return t_current;
}

bool CKelvoThread::CreateThread(int priority) {
    // A worker that ended but was not joined also counts as created: the call returns true, starts
    // nothing and ignores the priority.
    if (m_thread.joinable()) {
        return true;
    }
    m_priority = priority;
    // Recorded now because in the base destructor typeid(*this) names CKelvoThread itself,
    // whatever the object was.
    m_subclass = typeid(*this) != typeid(CKelvoThread);
    try {
        m_thread = std::thread([this] { ThreadMain(); });
        return true;
    } catch (const std::system_error&) {
        return false;
    }
}

void CKelvoThread::ThreadMain() {
    t_current = this;
    ApplyPriority(m_priority);
    WaitWhileSuspended();
    int code = 0;
    // A stop requested before this point skips InitInstance and Run, yet ExitInstance still runs,
    // with code 0.
    if (m_nStopFlag.load() == 0 && InitInstance() != 0) {
        code = Run();
    }
    code = ExitInstance(code);
    StopTxThread();
    m_exitCode.store(code);
    {
        // Setting the mark under the lock keeps Stop from missing it between its check and its
        // sleep. The notification still uses the object, which is why the destructor joins even an
        // ended thread.
        std::lock_guard guard(m_stateLock);
        m_ended.store(true);
    }
    m_stateChanged.notify_all();
}

int CKelvoThread::ResumeThread() {
    if (!m_thread.joinable()) {
        return -1;
    }
    int before = 0;
    {
        std::lock_guard guard(m_stateLock);
        before = m_suspendCount;
        if (m_suspendCount > 0) {
            --m_suspendCount;
        }
        // Counted even when nothing was suspended, so that a worker in IdleSince wakes as well.
        ++m_wakeups;
    }
    m_stateChanged.notify_all();
    return before;
}

// The worker itself blocks in here until resumed or stopped. Another thread's call just raises the
// count, and the worker halts when it next reaches WaitWhileSuspended. Both return the count from
// before.
int CKelvoThread::SuspendThread() {
    std::unique_lock lock(m_stateLock);
    const int before = m_suspendCount;
    if (Current() == this) {
        // A packet posted before this point would not resume us again.
        if (!m_inbound.IsEmpty()) {
            return before;
        }
        ++m_suspendCount;
        m_waitingSuspended = true;
        m_stateChanged.wait(lock, [this] { return m_suspendCount == 0 || m_nStopFlag.load() != 0; });
        m_waitingSuspended = false;
    } else {
        ++m_suspendCount;
    }
    return before;
}

// Clears the whole suspend count, where ResumeThread lowers it by one. A stop request sets its
// flags even when no thread exists yet.
int CKelvoThread::ResumeUntilRunning(int stopRequest) {
    if (stopRequest != 0) {
        m_nPauseFlag.store(1);
        m_nStopFlag.store(1);
    }
    if (!m_thread.joinable()) {
        return -1;
    }
    {
        // The lock is needed for the flags above too: without it, a waiter could test them, miss
        // the notification and then sleep on.
        std::lock_guard guard(m_stateLock);
        m_suspendCount = 0;
        ++m_wakeups;
    }
    m_stateChanged.notify_all();
    return 0;
}

void CKelvoThread::WaitWhileSuspended() {
    std::unique_lock lock(m_stateLock);
    m_waitingSuspended = true;
    m_stateChanged.wait(lock, [this] { return m_suspendCount == 0 || m_nStopFlag.load() != 0; });
    m_waitingSuspended = false;
}

bool CKelvoThread::IsWaitingSuspended() const {
    std::lock_guard guard(m_stateLock);
    return m_waitingSuspended;
}

void CKelvoThread::IdleFor(std::chrono::milliseconds duration) {
    IdleSince(WakeCount(), duration);
}

uint64_t CKelvoThread::WakeCount() const {
    std::lock_guard guard(m_stateLock);
    return m_wakeups;
}

// The caller reads WakeCount, looks for work and then passes the count in. If it read 7 and a Wake
// made it 8 meanwhile, the wait returns at once instead of losing that wake-up.
void CKelvoThread::IdleSince(uint64_t seen, std::chrono::milliseconds duration) {
    std::unique_lock lock(m_stateLock);
    m_stateChanged.wait_for(lock, duration,
                            [this, seen] { return m_wakeups != seen || m_nStopFlag.load() != 0; });
}

void CKelvoThread::Wake() {
    {
        std::lock_guard guard(m_stateLock);
        ++m_wakeups;
    }
    m_stateChanged.notify_all();
}

bool CKelvoThread::PostPacket(std::span<const uint8_t> packet) {
    const bool queued = m_inbound.Enqueue(packet);
    // The worker is resumed even when the queue did not take the packet.
    ResumeUntilRunning(0);
    return queued;
}

void CKelvoThread::WaitForInbound(std::chrono::milliseconds timeout) {
    std::unique_lock lock(m_stateLock);
    m_stateChanged.wait_for(lock, timeout, [this] {
        return !m_inbound.IsEmpty() || m_nStopFlag.load() != 0 || m_nPauseFlag.load() != 0;
    });
}

const uint8_t* CKelvoThread::NextPacket() {
    // The pointer leads into m_currentPacket and holds until the next call overwrites it; null
    // means that the queue was empty.
    return m_inbound.Dequeue(m_currentPacket) ? m_currentPacket.data() : nullptr;
}

int CKelvoThread::SendPacket(std::span<const uint8_t> packet, int /*code*/) {
    return m_pTxThread != nullptr ? m_pTxThread->SendPacket(packet, 10) : 0;
}

bool CKelvoThread::StartTxThread(CThreadAttacher& attacher, int priority) {
    // With a transmit thread already owned, the call succeeds and the priority is not applied.
    if (m_ownTxThread) {
        return true;
    }
    auto tx = MakeWorker<CTxPcktNQThread>();
    if (!tx->CreateThread(priority)) {
        return false;
    }
    attacher.AttachThread(*tx, true);
    m_pTxThread = tx.get();
    m_ownTxThread = std::move(tx);
    return true;
}

void CKelvoThread::StopTxThread() {
    if (!m_ownTxThread) {
        return;
    }
    // m_pTxThread may point to a transmit thread that this object does not own; such a pointer is
    // left in place.
    if (m_pTxThread == m_ownTxThread.get()) {
        m_pTxThread = nullptr;
    }
    StopWorkerThread(std::move(m_ownTxThread));
}

int CKelvoThread::Run() {
    while (m_nStopFlag.load() == 0) {
        WaitWhileSuspended();
        // The wait above also ends on a stop, so the flag is tested again before more work is
        // done.
        if (m_nStopFlag.load() != 0) {
            break;
        }
        if (m_nPauseFlag.load() != 0) {
            // The pause flag is tested again after 10 ms, or sooner on a wake-up.
            IdleFor(std::chrono::milliseconds(10));
            continue;
        }
        if (m_pProcessHndlr != nullptr) {
            m_pProcessHndlr->ProcessStep();
        } else {
            // Without a handler the worker sleeps until resumed. With packets queued this returns
            // at once, and the loop goes round again.
            SuspendThread();
        }
    }
    return 0;
}

// After a false result the stop request stays in force and the thread is still joinable, so Stop
// can be called again.
bool CKelvoThread::Stop(std::chrono::milliseconds timeout) {
    if (!m_thread.joinable()) {
        return true;
    }
    ResumeUntilRunning(1);
    OnStopRequested();
    std::unique_lock lock(m_stateLock);
    const bool ended = m_stateChanged.wait_for(lock, timeout, [this] { return m_ended.load(); });
    lock.unlock();
    if (!ended) {
        return false;
    }
    m_thread.join();
    return true;
}

void ReapStrandedWorkers() {
    std::vector<std::unique_ptr<CKelvoThread>> ended;
    {
        std::lock_guard guard(g_strandedLock);
        auto& stranded = Stranded();
        for (auto it = stranded.begin(); it != stranded.end();) {
            if ((*it)->HasEnded()) {
                // Ended workers are moved out under the lock but joined and destroyed after it. A
                // destructor that stops a worker of its own would take the same lock again.
                ended.push_back(std::move(*it));
                it = stranded.erase(it);
            } else {
                ++it;
            }
        }
    }
    for (auto& worker : ended) {
        worker->Stop(std::chrono::milliseconds(0));  // joins the ended thread
    }
}

void StopWorkerThread(CWorkerPtr<CKelvoThread> thread, std::chrono::milliseconds timeout) {
    ReapStrandedWorkers();
    // release() takes the worker from its stopping deleter. Destroying it through that deleter
    // would call this function again.
    std::unique_ptr<CKelvoThread> owned(thread.release());
    if (!owned || owned->Stop(timeout)) {
        return;  // ended and joined: destroyed here
    }
    LogLine("worker thread did not stop within " + std::to_string(timeout.count()) + " ms; left running");
    std::lock_guard guard(g_strandedLock);
    Stranded().push_back(std::move(owned));
}

size_t StrandedWorkerCount() {
    std::lock_guard guard(g_strandedLock);
    return Stranded().size();
}

void CWorkerStopper::operator()(CKelvoThread* thread) const {
    // Deleting through a CWorkerPtr thus means stopping first; a worker that does not stop in time
    // is kept on the list instead of being destroyed.
    StopWorkerThread(CWorkerPtr<CKelvoThread>(thread));
}
