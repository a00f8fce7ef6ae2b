#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "runtime/core/device/CKelvoThread.h"
#include "runtime/core/device/CRxPcktDQThread.h"
#include "runtime/core/device/CTxPcktNQThread.h"

// The position program's six worker threads, created suspended in the order
// first transmit, start-up, background diagnostics, status, second transmit,
// receive, and stopped in the order receive, background diagnostics,
// status, start-up, second transmit, first transmit (then the file copy
// thread). The start-up and background diagnostics threads send through the
// second transmit thread, which therefore outlives them.
class CWorkerThreads {
public:
    // Makes the start-up, background diagnostics and status threads (their
    // classes belong to later stages of the program), and what both
    // transmit threads are given.
    struct Factories {
        std::function<CWorkerPtr<CKelvoThread>(CCICard*)> startUp;
        std::function<CWorkerPtr<CKelvoThread>(CCICard*)> diagnostics;
        std::function<CWorkerPtr<CKelvoThread>(CCICard*)> status;
        CTransmitServices transmit;
    };

    CWorkerThreads() = default;
    ~CWorkerThreads();
    CWorkerThreads(const CWorkerThreads&) = delete;
    CWorkerThreads& operator=(const CWorkerThreads&) = delete;

    // Creates the six threads suspended, each with the card device, links the
    // start-up and diagnostics threads to the second transmit thread and the
    // receive thread to its three receivers, makes the first transmit thread
    // the main thread's, and resumes only the receive thread. False when a
    // thread could not be created (those made are stopped again).
    bool Start(CCICard* device, const Factories& factories,
               const std::string& packetLogPath = "Messages.txt");
    // How long ResumeForStartUp waits for the receive thread's first turn.
    static constexpr std::chrono::milliseconds kReceiveStartWait{10000};

    // Resumes the start-up, second transmit and diagnostics threads, once the
    // receive thread reads (or kReceiveStartWait has passed).
    void ResumeForStartUp();
    // Demo Mode: suspends the six workers again; each stops at its next
    // suspension point and runs again when resumed or, for a queue's
    // reader, when a packet is posted to it. Returns the suspend count the
    // last one (the receive thread) had before.
    int SuspendWorkerThreads();
    // Stops every worker in the shut-down order; the names of the threads in
    // the order they were stopped are kept for the record.
    void StopAll(std::chrono::milliseconds timeout = std::chrono::milliseconds(6000));
    const std::vector<std::string>& StopOrder() const { return m_stopOrder; }

    bool IsStarted() const { return m_diagnostics != nullptr; }
    CTxPcktNQThread* FirstTransmit() const { return m_firstTx.get(); }
    CTxPcktNQThread* SecondTransmit() const { return m_secondTx.get(); }
    CKelvoThread* StartUp() const { return m_startUp.get(); }
    CKelvoThread* Diagnostics() const { return m_diagnostics.get(); }
    CKelvoThread* Status() const { return m_status.get(); }
    CRxPcktDQThread* Receive() const { return m_receive.get(); }

private:
    template <class T>
    void StopOne(CWorkerPtr<T>& thread, const char* name, std::chrono::milliseconds timeout);

    CWorkerPtr<CTxPcktNQThread> m_firstTx;
    CWorkerPtr<CKelvoThread> m_startUp;
    CWorkerPtr<CKelvoThread> m_diagnostics;
    CWorkerPtr<CKelvoThread> m_status;
    CWorkerPtr<CTxPcktNQThread> m_secondTx;
    CWorkerPtr<CRxPcktDQThread> m_receive;
    std::vector<std::string> m_stopOrder;
};
