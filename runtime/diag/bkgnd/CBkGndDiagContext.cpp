/*
 * Gives the diagnostics parts one place to reach their collaborators, choosing for each between
 * the service handed in and a fallback. Runtime, error log, notifications and clock fall back to
 * the program's own, while sleeping and window messages are skipped without a service. Card table,
 * position state and packet sender are reached through Runtime(), so a substituted runtime
 * replaces them together. The supervision flag starts out false and is turned on by
 * ResumeSupervision, under a mutex shared with the code that reads it.
 */
#include "runtime/diag/bkgnd/CBkGndDiagContext.h"

#include "platform/CTime.h"
#include "platform/TickCount.h"
#include "runtime/core/app/CPositionRuntime.h"
#include "runtime/core/app/CPositionState.h"
#include "runtime/core/app/CSimulSelectState.h"
#include "runtime/core/cards/CCardTable.h"
#include "runtime/core/cards/CRtPicInfo.h"
#include "runtime/core/device/CPacketSender.h"
#include "runtime/core/device/CProcessHndlr.h"
#include "runtime/diag/CErrorLog.h"

CBkGndDiagContext::CBkGndDiagContext(const CProcessHndlr& queues, CBkGndDiagServices services)
    : m_queues(queues), m_services(std::move(services)) {}

CPositionRuntime& CBkGndDiagContext::Runtime() const {
    return m_services.runtime != nullptr ? *m_services.runtime : ThePositionRuntime();
}

CCardTable& CBkGndDiagContext::Cards() const {
    return Runtime().CardTable();
}

CPositionState& CBkGndDiagContext::Position() const {
    return Runtime().PositionState();
}

bool CBkGndDiagContext::IsSimulSelectOn() const {
    return Runtime().Part<CSimulSelectState>().on.load();
}

CErrorLog& CBkGndDiagContext::Log() const {
    return m_services.errorLog != nullptr ? *m_services.errorLog : theErrorLog;
}

uint32_t CBkGndDiagContext::Now() const {
    return m_services.ticks ? m_services.ticks() : GetTickCount32();
}

// Returns at once when no sleep service is given, so callers cannot count on time having passed.
void CBkGndDiagContext::Sleep(std::chrono::milliseconds duration) const {
    if (m_services.sleep) {
        m_services.sleep(duration);
    }
}

// The notification is dropped quietly when neither the services nor the program have a host for
// it.
void CBkGndDiagContext::Post(uint32_t id, intptr_t param) const {
    CNotificationHost* sink =
        m_services.notifications != nullptr ? m_services.notifications : TheNotificationHost();
    if (sink != nullptr) {
        sink->PostNotification(id, param);
    }
}

void CBkGndDiagContext::PostWindowMessage(QObject* window, uint32_t message, uintptr_t wParam,
                                          intptr_t lParam) const {
    if (window != nullptr && m_services.host != nullptr) {
        m_services.host->PostWindowMessage(window, message, wParam, lParam);
    }
}

// The owner of the queues is passed along as the sending thread.
void CBkGndDiagContext::Send(const CCardPacket& packet) const {
    Runtime().PacketSender().Send(packet, m_queues.GetOwner());
}

void CBkGndDiagContext::SendOwn(uint16_t destination, uint8_t opcode, uint8_t subtype,
                                std::initializer_list<uint8_t> payload) const {
    Send(CCardPacket(destination, OwnAddress(), opcode, subtype, payload));
}

// Only the low byte of the detail reaches the log: 0x0123 is recorded as 0x23.
void CBkGndDiagContext::RaiseError(int code, uint16_t location, uint16_t detail) const {
    Log().RaiseError(code, static_cast<uint8_t>(detail), location, CTime::GetCurrentTime());
}

void CBkGndDiagContext::ClearError(int code, uint16_t location) const {
    Log().ClearError(code, 0, location);
}

uint16_t CBkGndDiagContext::OwnAddress() const {
    return Position().GetOwnAddress();
}

bool CBkGndDiagContext::IsRunning() const {
    return Position().GetState() == PS_RUNNING;
}

bool CBkGndDiagContext::IsSupervising() const {
    return Position().IsControlling();
}

// Apart from the two aliases, only the low 12 bits count: with own address 0x0005, 0x2005 also
// matches.
bool CBkGndDiagContext::IsOwnCardAddress(uint16_t address) const {
    return address == kAddrLocalCic || address == kAddrOwnPosition ||
           (address & 0x0FFF) == (OwnAddress() & 0x0FFF);
}

// The aliases must be tested before masking, since 0xFFFE would otherwise be looked up as card
// 0xFFE. An ordinary address such as 0x2005 finds card 5.
CCardDef* CBkGndDiagContext::FindCard(uint16_t address) const {
    if (address == kAddrLocalCic) {
        return &Runtime().LocalCicInfo();
    }
    if (address == kAddrOwnPosition) {
        return Cards().GetCard(OwnAddress());
    }
    return Cards().GetCard(address & 0x0FFF);
}

// Yields null both when there is no card and when the card is not a PIC.
CRtPicInfo* CBkGndDiagContext::FindPic(uint16_t address) const {
    return dynamic_cast<CRtPicInfo*>(FindCard(address));
}

bool CBkGndDiagContext::QueuesEmpty() const {
    return m_queues.IsInputQueueEmpty() != 0 && m_queues.IsOutputQueueEmpty() != 0;
}

bool CBkGndDiagContext::IsOwnerPaused() const {
    return m_queues.GetOwner() != nullptr && m_queues.IsNotPaused() == 0;
}

bool CBkGndDiagContext::IsSupervisionActive() const {
    std::lock_guard guard(m_supervisionLock);
    return m_supervisionActive;
}

void CBkGndDiagContext::SuspendSupervision() {
    std::lock_guard guard(m_supervisionLock);
    m_supervisionActive = false;
}

// The restart function runs with the lock held, and the mutex is not recursive, so that function
// must not call IsSupervisionActive, SuspendSupervision or ResumeSupervision. Setting the flag
// last means other threads see supervision active only after the parts have been reset.
void CBkGndDiagContext::ResumeSupervision() {
    std::lock_guard guard(m_supervisionLock);
    if (m_restart) {
        m_restart(Now());
    }
    m_supervisionActive = true;
}

// Supervision resumes even when there is no host to restart the start-up.
void CBkGndDiagContext::RestartStartUp() {
    if (m_services.host != nullptr) {
        m_services.host->RestartStartUp();
    }
    ResumeSupervision();
}
