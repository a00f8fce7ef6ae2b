/*
 * Builds, links, resumes, suspends and stops the six worker threads as one group. Start creates
 * them all and sets the pointers between them before it lets the receive thread run;
 * ResumeForStartUp later releases the threads that carry out the start-up. The links are raw
 * pointers into workers owned here, so the stop order matters as much as the creation order.
 */
#include "runtime/core/device/CWorkerThreads.h"

#include <string>

#include "platform/Log.h"
#include "runtime/core/device/CFunctionHndlr.h"

// Left to themselves the members would go in reverse order of declaration, the second transmit
// thread before the diagnostics and start-up threads that send through it.
CWorkerThreads::~CWorkerThreads() {
    StopAll();
}

bool CWorkerThreads::Start(CCICard* device, const Factories& factories, const std::string& packetLogPath) {
    if (IsStarted()) {
        return true;
    }
    m_firstTx = MakeWorker<CTxPcktNQThread>(device, factories.transmit);
    m_startUp = factories.startUp(device);
    m_diagnostics = factories.diagnostics(device);
    m_status = factories.status(device);
    m_secondTx = MakeWorker<CTxPcktNQThread>(device, factories.transmit);
    m_receive = MakeWorker<CRxPcktDQThread>(device, packetLogPath);

    // A factory may return null, so its three results are tested before any thread is created; the
    // chain ends at the first failure, and StopAll then clears up whatever exists.
    const bool created = m_startUp && m_diagnostics && m_status && m_firstTx->CreateThread() &&
                         m_startUp->CreateThread() && m_diagnostics->CreateThread() &&
                         m_status->CreateThread() && m_secondTx->CreateThread() && m_receive->CreateThread();
    if (!created) {
        StopAll();
        return false;
    }
    m_startUp->SetTransmitThread(m_secondTx.get());
    m_diagnostics->SetTransmitThread(m_secondTx.get());
    m_receive->SetRoutes(m_startUp.get(), m_status.get(), m_diagnostics.get());
    SetFirstTransmitThread(m_firstTx.get());
    // Resumed only after SetRoutes, so that its receivers are known before it handles a packet.
    m_receive->ResumeThread();
    return true;
}

void CWorkerThreads::ResumeForStartUp() {
    // The start-up thread sends the logon at once and looks for its answer
    // after a fixed time; only the receive thread reads that answer. On a
    // busy machine the receive thread, resumed in Start, may not have had
    // its first turn yet: the start-up waits for it, or the answer would
    // sit unread past the start-up's look.
    if (m_receive != nullptr && !m_receive->WaitUntilReading(kReceiveStartWait)) {
        LogLine("Receive thread: not reading after " + std::to_string(kReceiveStartWait.count()) +
                " ms; start-up resumed anyway");
    }
    for (CKelvoThread* t :
         {m_startUp.get(), static_cast<CKelvoThread*>(m_secondTx.get()), m_diagnostics.get()}) {
        if (t != nullptr) {
            t->ResumeThread();
        }
    }
}

// Gives -1 when there are no workers at all.
int CWorkerThreads::SuspendWorkerThreads() {
    int last = -1;
    for (CKelvoThread* t :
         {static_cast<CKelvoThread*>(m_firstTx.get()), m_startUp.get(), m_diagnostics.get(), m_status.get(),
          static_cast<CKelvoThread*>(m_secondTx.get()), static_cast<CKelvoThread*>(m_receive.get())}) {
        if (t != nullptr) {
            last = t->SuspendThread();
        }
    }
    return last;
}

template <class T>
void CWorkerThreads::StopOne(CWorkerPtr<T>& thread, const char* name, std::chrono::milliseconds timeout) {
    if (thread == nullptr) {
        return;
    }
    // Cleared before the worker is given up, so the main thread's pointer does not outlive it; a
    // pointer to another thread is left alone.
    if (GetFirstTransmitThread() == thread.get()) {
        SetFirstTransmitThread(nullptr);
    }
    StopWorkerThread(std::move(thread), timeout);
    m_stopOrder.emplace_back(name);
}

// Receive goes first because it holds pointers to the three threads it routes to. The timeout
// applies to each worker separately, and missing workers are skipped.
void CWorkerThreads::StopAll(std::chrono::milliseconds timeout) {
    StopOne(m_receive, "receive", timeout);
    StopOne(m_diagnostics, "diagnostics", timeout);
    StopOne(m_status, "status", timeout);
    StopOne(m_startUp, "start-up", timeout);
    StopOne(m_secondTx, "second transmit", timeout);
    StopOne(m_firstTx, "first transmit", timeout);
}
