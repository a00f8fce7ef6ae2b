#include "runtime/core/device/CRxPcktDQThread.h"

#include <array>
#include <chrono>
#include <cstdio>
#include <thread>

#include "model/NotificationIds.h"
#include "model/RuntimeServices.h"
#include "platform/CTime.h"
#include "platform/Log.h"
#include "platform/TickCount.h"
#include "runtime/core/device/CCICard.h"

ERxRoute RouteOfPacket(uint8_t opcode, uint8_t subtype) {
    if (opcode >= 0x80 && opcode <= 0x8E && opcode != 0x86 && opcode != 0x88) {
        return ERxRoute::startUp;
    }
    if (opcode == 0x99 || opcode == 0x9C || opcode == 0x9E) {
        return ERxRoute::startUp;
    }
    if (opcode == 0x94 && (subtype == 0 || (subtype >= 3 && subtype <= 8))) {
        return ERxRoute::startUp;
    }
    if ((opcode >= 0x20 && opcode <= 0x5F) || opcode == 0x07 || opcode == 0x0B) {
        return ERxRoute::status;
    }
    if (opcode == 0xE1 && subtype == 0) {
        return ERxRoute::status;
    }
    return ERxRoute::diagnostics;
}

CRxPcktDQThread::CRxPcktDQThread(CCICard* device, const std::string& logPath) : CKelvoThread(device) {
    m_logFile.reset(std::fopen(logPath.c_str(), "w"));
}

void CRxPcktDQThread::SetRoutes(CKelvoThread* startUp, CKelvoThread* status, CKelvoThread* diagnostics) {
    m_pStartUp = startUp;
    m_pStatus = status;
    m_pDiagnostics = diagnostics;
}

void CRxPcktDQThread::LogPacket(std::span<const uint8_t> packet) {
    const std::string when = CTime::GetCurrentTime().Format("%m/%d/%Y %H:%M:%S");
    // The line index and the count are payload bytes 2 and 3.
    const std::span<const uint8_t> payload = packet.subspan(CardPacket::kHeaderSize);
    std::fprintf(m_logFile.get(), "%02x %02x from  0x%04x at %d, %s, Line = %d, Count = %d\n",
                 CardPacket::Opcode(packet), CardPacket::SubType(packet), CardPacket::Source(packet),
                 static_cast<int>(GetTickCount32()), when.c_str(), payload[2] + 1, payload[3]);
    std::fflush(m_logFile.get());
    if (++m_nLoggedLines > kMaxLogLines) {
        m_logFile.reset();
    }
}

void CRxPcktDQThread::DispatchRxPacket() {
    const std::span<const uint8_t> packet = m_receiveBuffer;
    const uint8_t opcode = CardPacket::Opcode(packet);
    const uint8_t subtype = CardPacket::SubType(packet);
    CKelvoThread* target = nullptr;
    const ERxRoute route = RouteOfPacket(opcode, subtype);
    switch (route) {
        case ERxRoute::startUp:
            target = m_pStartUp;
            break;
        case ERxRoute::status:
            target = m_pStatus;
            break;
        case ERxRoute::diagnostics:
            target = m_pDiagnostics;
            break;
    }
    if (target != nullptr) {
        HandOff(*target, route, packet);
    }
    // Logged once the packet is on its way: the file write (flushed at
    // once) does not hold up the status road.
    if (m_logFile != nullptr && opcode == 0x32 && subtype == 5) {
        LogPacket(packet);
    }
}

bool CRxPcktDQThread::HandOff(CKelvoThread& target, ERxRoute route, std::span<const uint8_t> packet) {
    const auto index = static_cast<size_t>(route);
    if (target.PostPacket(packet)) {
        m_routeStalled[index] = false;
        return true;
    }
    if (!m_routeStalled[index]) {
        // A flood filled the worker's queue: wait for it to take packets
        // rather than lose one (a lost free report leaves a channel busy).
        const auto deadline = std::chrono::steady_clock::now() + kHandOffWait;
        while (m_nStopFlag.load() == 0 && m_nPauseFlag.load() == 0 && !target.HasEnded() &&
               std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(kHandOffPoll);
            if (target.PostPacket(packet)) {
                return true;
            }
        }
        m_routeStalled[index] = true;
    }
    if (m_pCard != nullptr) {
        m_pCard->NoteHandOffDropped();
    }
    if (!m_dropLogged[index]) {
        m_dropLogged[index] = true;
        static constexpr std::array<const char*, 3> kWorkers = {"start-up", "status", "diagnostics"};
        char text[160];
        std::snprintf(
            text, sizeof text,
            "Receive thread: the %s thread's queue stayed full; packet %02x %02x from 0x%04x dropped "
            "(further drops are counted in the receive errors)",
            kWorkers[index], CardPacket::Opcode(packet), CardPacket::SubType(packet),
            CardPacket::Source(packet));
        LogLine(text);
    }
    return false;
}

bool CRxPcktDQThread::IsReading() const {
    const std::lock_guard lock(m_readingMutex);
    return m_bReading;
}

bool CRxPcktDQThread::WaitUntilReading(std::chrono::milliseconds timeout) const {
    std::unique_lock lock(m_readingMutex);
    return m_readingStarted.wait_for(lock, timeout, [this] { return m_bReading; });
}

int CRxPcktDQThread::Run() {
    if (m_bRaiseScheduling) {
        // Packets wait in the driver until this thread reads them: beside busy
        // processes only a raised thread keeps the receive latency low.
        const CThreadScheduling scheduling =
            CThreadScheduling::RaiseCallingThread(CThreadScheduling::kReceiverPriority);
        LogLine("Receive thread: " + scheduling.Describe());
        m_schedulingKind.store(scheduling.m_kind);
    }
    {
        const std::lock_guard lock(m_readingMutex);
        m_bReading = true;
    }
    m_readingStarted.notify_all();
    while (m_nStopFlag.load() == 0) {
        // Suspended (Demo Mode) it reads nothing until resumed.
        WaitWhileSuspended();
        if (m_nPauseFlag.load() != 0) {
            IdleFor(std::chrono::milliseconds(10));
            continue;
        }
        if (m_pCard == nullptr) {
            IdleFor(std::chrono::milliseconds(50));
            continue;
        }
        if (m_pCard->IsDisconnected() != 0) {
            // The device may be lost between a read and this look.
            ReportLostDevice();
            IdleFor(std::chrono::milliseconds(50));
            continue;
        }
        m_receiveBuffer.fill(0);
        // The USB module treats a timed-out read as a lost device, so it waits without limit.
        const uint32_t wait = m_pCard->IsCam() != 0 ? CCICard::kInfinite : kReadWaitMs;
        const auto readStart = std::chrono::steady_clock::now();
        if (m_pCard->ReadPacket(m_receiveBuffer.data(), wait) == 1) {
            DispatchRxPacket();
            // Packets that keep coming never let the read wait: pause once
            // this thread has had its share of the processor.
            if (const auto pause = m_share.PauseDue(); pause > std::chrono::nanoseconds::zero()) {
                IdleFor(std::chrono::ceil<std::chrono::milliseconds>(pause));
            }
        } else if (m_pCard->IsDisconnected() != 0) {
            ReportLostDevice();
        } else if (std::chrono::steady_clock::now() - readStart < kFailedReadPause) {
            // A read that fails at once (the driver's connection gone, a read
            // refused) would fail again at once: raised above the position's
            // other threads, this thread would keep them from the processor.
            IdleFor(kFailedReadPause);
        }
    }
    return 0;
}

void CRxPcktDQThread::ReportLostDevice() {
    // The USB module is gone: tell the main frame once.
    if (m_bLostReported) {
        return;
    }
    m_bLostReported = true;
    if (CNotificationHost* sink = TheNotificationHost()) {
        sink->PostNotification(NotifyId::CamDisconnected, 0);
    }
}
