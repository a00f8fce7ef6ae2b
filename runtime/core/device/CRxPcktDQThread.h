#pragma once

#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <memory>
#include <mutex>
#include <span>
#include <string>

#include "cicdev/CProcessorShareLimit.h"
#include "cicdev/CThreadScheduling.h"
#include "platform/CardPacket.h"
#include "runtime/core/device/CKelvoThread.h"

// Which worker an inbound packet goes to.
enum class ERxRoute { startUp, status, diagnostics };

// The routing of the receive thread by opcode and sub-type; first match wins.
ERxRoute RouteOfPacket(uint8_t opcode, uint8_t subtype);

// The receive thread: reads every packet from the card device and posts it
// to the start-up, status or background diagnostics thread. It also keeps
// the packet log of the telephone line packets (opcode 0x32, sub-type 5).
class CRxPcktDQThread : public CKelvoThread {
public:
    static constexpr int kMaxLogLines = 400000;

    // The packet log is created (emptied) at once; "Messages.txt" in the
    // current folder unless a path is given.
    explicit CRxPcktDQThread(CCICard* device = nullptr, const std::string& logPath = "Messages.txt");

    void SetRoutes(CKelvoThread* startUp, CKelvoThread* status, CKelvoThread* diagnostics);
    // Routes the packet in the receive buffer, then logs it.
    void DispatchRxPacket();
    std::span<uint8_t> ReceiveBuffer() { return m_receiveBuffer; }
    int GetLoggedLineCount() const { return m_nLoggedLines; }
    bool IsLogOpen() const { return m_logFile != nullptr; }

    // How long one device read waits before the loop looks at its flags
    // again; a read that times out stays pending in the driver, so no
    // packet is lost between two reads.
    static constexpr uint32_t kReadWaitMs = 250;
    // How long the loop pauses after a read that failed without waiting, so
    // that a device that fails every read is asked at most 100 times a second.
    static constexpr std::chrono::milliseconds kFailedReadPause{10};
    // How long a packet waits for room in a full worker queue before it is
    // dropped (counted in the card's receive errors, the first of each
    // route logged). Meanwhile the card device's own queue holds what
    // arrives. After such a drop the route's packets are dropped at once
    // until its worker takes one again, so a worker that has ended or is
    // stuck cannot hold up the others.
    static constexpr std::chrono::milliseconds kHandOffWait{1000};
    static constexpr std::chrono::microseconds kHandOffPoll{200};

    // The loop raises its thread (CThreadScheduling, at the receiver's
    // priority) as it starts, unless SetRaiseScheduling(false) came first.
    void SetRaiseScheduling(bool raise) { m_bRaiseScheduling = raise; }
    // What the loop got; inherited until it has started or when not asked.
    CThreadScheduling::EKind SchedulingKind() const { return m_schedulingKind.load(); }

    // Whether the loop has started (raised, if asked, and about to read).
    bool IsReading() const;
    // Waits until the loop has started, at most `timeout`; true when it has.
    // A resumed thread may wait long for its first turn on a busy machine,
    // while whatever is sent meanwhile gets its answers read only by it.
    bool WaitUntilReading(std::chrono::milliseconds timeout) const;

protected:
    int Run() override;

private:
    struct FileCloser {
        void operator()(std::FILE* f) const { std::fclose(f); }
    };

    void LogPacket(std::span<const uint8_t> packet);
    // Hands the packet to the worker, waiting for room in its queue while
    // this thread runs; false when it was dropped.
    bool HandOff(CKelvoThread& target, ERxRoute route, std::span<const uint8_t> packet);
    // Tells the main frame once that the card device is gone (receive
    // thread only: the flag has no lock).
    void ReportLostDevice();

    CardPacket::Buffer m_receiveBuffer{};
    std::unique_ptr<std::FILE, FileCloser> m_logFile;
    int m_nLoggedLines = 0;
    bool m_bLostReported = false;
    bool m_bRaiseScheduling = true;
    std::atomic<CThreadScheduling::EKind> m_schedulingKind{CThreadScheduling::EKind::inherited};
    mutable std::mutex m_readingMutex;
    mutable std::condition_variable m_readingStarted;
    bool m_bReading = false;
    // Raised above the position's other threads, the loop pauses when a
    // flood keeps it from ever waiting, so they keep their share of the
    // processor they may share with it.
    CProcessorShareLimit m_share;
    CKelvoThread* m_pStartUp = nullptr;
    CKelvoThread* m_pStatus = nullptr;
    CKelvoThread* m_pDiagnostics = nullptr;
    // Per route: its worker let a packet wait its whole time (cleared when
    // it takes one again), and whether a drop was logged.
    std::array<bool, 3> m_routeStalled{};
    std::array<bool, 3> m_dropLogged{};
};
