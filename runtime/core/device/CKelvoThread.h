#pragma once

#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <thread>
#include <utility>

#include "platform/CObject.h"
#include "runtime/core/threads/CPacketRing.h"

class CCICard;
class CKelvoThread;
class CProcessHndlr;
class CThreadAttacher;

// The deleter of an owned worker: stops it (6000 ms at most) before it is
// destroyed, through StopWorkerThread.
struct CWorkerStopper {
    void operator()(CKelvoThread* thread) const;
};

// A worker owned so that it is stopped before any of its members die.
template <class T>
using CWorkerPtr = std::unique_ptr<T, CWorkerStopper>;

// A worker thread of the position program. It is created suspended and runs
// once resumed; posting a packet to it resumes it. Suspension is
// cooperative: the thread waits at its own suspension points (a self
// suspend, an idle wait, the start), never in the middle of its work.
// Stopping sets the pause and stop flags, resumes it and waits a bounded
// time; a thread is never killed.
//
// Lifetime: a worker whose class adds members is owned through a CWorkerPtr
// (MakeWorker), which stops the thread before the object, and so any member
// its run loop uses, is destroyed; a thread that does not end in time is
// kept with its object among the stranded workers. No subclass stops itself
// in its destructor. Destroying a running worker of a subclass any other way
// is a fault in the program and ends it (as destroying a running std::thread
// does) rather than let the thread run on in freed members; a plain
// CKelvoThread is stopped by its own destructor.
class CKelvoThread : public CObject {
public:
    explicit CKelvoThread(CCICard* device = nullptr);
    ~CKelvoThread() override;
    CKelvoThread(const CKelvoThread&) = delete;
    CKelvoThread& operator=(const CKelvoThread&) = delete;

    // Thread priorities in steps from normal, as the program names them; each
    // step is five nice values.
    static constexpr int kPriorityBelowNormal = -1;
    static constexpr int kPriorityNormal = 0;
    static constexpr int kPriorityAboveNormal = 1;

    // Starts the thread suspended, at the priority where the process may set
    // it (else at the process's own, silently); false when it could not be
    // created.
    bool CreateThread(int priority = kPriorityNormal);
    // Lowers the suspend count by one; returns the count before, or -1 when
    // there is no thread.
    int ResumeThread();
    // Raises the suspend count. Called by the thread itself it waits at once
    // until resumed (or stopped), unless a packet is already waiting in its
    // inbound queue; called by another thread, the worker stops at its next
    // suspension point. Returns the count before.
    int SuspendThread();
    // With a nonzero argument sets the pause and stop flags first; then
    // resumes the thread whatever its suspend count was. Returns the last
    // resume result (0, or -1 without a thread).
    int ResumeUntilRunning(int stopRequest);

    // Copies a packet into the inbound queue and resumes the thread. False
    // when the queue was full or the packet malformed (it is dropped).
    bool PostPacket(std::span<const uint8_t> packet);
    // The next inbound packet, copied into the current-packet buffer; null
    // when the queue is empty.
    const uint8_t* NextPacket();
    // Waits up to `timeout` until a packet waits in the inbound queue or the
    // pause or stop flag is set (returns at once when one already is).
    void WaitForInbound(std::chrono::milliseconds timeout);
    // Hands a packet to this thread's transmit thread; 0 (not sent) when it
    // has none.
    virtual int SendPacket(std::span<const uint8_t> packet, int code);
    // Creates a transmit thread of this worker's own, suspended at the
    // priority, has the attacher give it the card device and resume it, and
    // sends through it from then on; one started before is kept. Called on
    // the worker's own thread or before the worker first runs. False when
    // the thread could not be created.
    bool StartTxThread(CThreadAttacher& attacher, int priority = kPriorityNormal);
    // Stops the transmit thread this worker started itself (the worker does
    // so as it ends); a transmit thread lent to it is left running for its
    // owner to stop. Same threads as StartTxThread.
    void StopTxThread();
    // Whether the packets this thread transmits are all written; true for a
    // thread that transmits nothing itself.
    virtual bool IsTransmitQueueEmpty() const { return true; }

    // Asks the thread to stop and waits up to `timeout` for it to end.
    // True when it ended (and was joined); false when it still runs.
    bool Stop(std::chrono::milliseconds timeout = std::chrono::milliseconds(6000));
    bool HasEnded() const { return m_ended.load(); }
    // The thread waits at a suspension point (not yet resumed, or suspended
    // by itself or another thread) rather than working.
    bool IsWaitingSuspended() const;
    bool IsCreated() const { return m_thread.joinable(); }
    int GetExitCode() const { return m_exitCode.load(); }

    // The worker running the calling code, or null on any other thread (the
    // main thread among them).
    static CKelvoThread* Current();

    CKelvoThread* GetTransmitThread() const { return m_pTxThread; }
    void SetTransmitThread(CKelvoThread* tx) { m_pTxThread = tx; }
    CProcessHndlr* GetProcessHandler() const { return m_pProcessHndlr; }
    void SetProcessHandler(CProcessHndlr* handler) { m_pProcessHndlr = handler; }
    CThreadSafeMsgQueue& InboundQueue() { return m_inbound; }

    CCICard* m_pCard;
    std::atomic<int> m_nStopFlag{0};
    std::atomic<int> m_nPauseFlag{0};

protected:
    // The thread's work; the base drives the process handler's steps while
    // neither stopped nor paused, and idles while paused.
    virtual int Run();
    // Called in the thread before Run (after the first resume); 1 to run.
    virtual int InitInstance() { return 1; }
    // Called in the thread after Run, or when it was stopped before running.
    virtual int ExitInstance(int exitCode) { return exitCode; }
    // Called by Stop after the flags are set, before waiting: a worker
    // blocked outside its suspension points (a device read) is woken here.
    virtual void OnStopRequested() {}

    // Waits while the suspend count is above zero and the stop flag clear.
    void WaitWhileSuspended();
    // Waits up to `duration`; returns early on resume, stop or a post.
    void IdleFor(std::chrono::milliseconds duration);
    // The resumes, posts and wakes so far. Taken before a look at a queue,
    // it lets IdleSince return at once for one that came after the look.
    uint64_t WakeCount() const;
    // Waits up to `duration` unless the thread was resumed, posted to or
    // woken since `seen` (a WakeCount) or is stopped.
    void IdleSince(uint64_t seen, std::chrono::milliseconds duration);
    // Wakes a thread waiting in IdleFor.
    void Wake();

private:
    void ThreadMain();

    CKelvoThread* m_pTxThread = nullptr;
    // The transmit thread started by StartTxThread, stopped by StopTxThread.
    CWorkerPtr<CKelvoThread> m_ownTxThread;
    int m_priority = kPriorityNormal;
    CProcessHndlr* m_pProcessHndlr = nullptr;
    CThreadSafeMsgQueue m_inbound;
    CardPacket::Buffer m_currentPacket{};

    mutable std::mutex m_stateLock;
    std::condition_variable m_stateChanged;
    int m_suspendCount = 1;
    uint64_t m_wakeups = 0;
    bool m_waitingSuspended = false;
    // The object is of a subclass (taken when the thread is created).
    bool m_subclass = false;
    std::atomic<bool> m_ended{false};
    std::atomic<int> m_exitCode{0};
    std::thread m_thread;
};

template <class T, class... Args>
CWorkerPtr<T> MakeWorker(Args&&... args) {
    return CWorkerPtr<T>(new T(std::forward<Args>(args)...));
}

// Stops a worker the program owns: when it ends in time it is destroyed;
// when it does not, it is logged and left running (never killed), and its
// object is kept alive among the stranded workers until the process exits.
void StopWorkerThread(CWorkerPtr<CKelvoThread> thread,
                      std::chrono::milliseconds timeout = std::chrono::milliseconds(6000));
// How many workers did not end in time and were left running.
size_t StrandedWorkerCount();
// Joins and destroys the stranded workers that have ended since; every stop
// does this first.
void ReapStrandedWorkers();
