#include "runtime/core/startup/CInitStrtProcessHndlr.h"

#include "model/RuntimeServices.h"
#include "platform/CTime.h"
#include "runtime/core/CBackgroundDiagnostics.h"
#include "runtime/core/CCardTable.h"
#include "runtime/core/CKelvoThread.h"
#include "runtime/core/CStatisticsStore.h"
#include "runtime/core/cards/CRtLocalCicInfo.h"
#include "runtime/core/startup/CInitStatusDisplay.h"
#include "runtime/core/startup/CStartUpTiming.h"

CInitStrtProcessHndlr::CInitStrtProcessHndlr(CKelvoThread* owner, CInitStrtServices services)
    : CProcessHndlr(owner), m_services(std::move(services)) {
    if (m_services.timing == nullptr) {
        m_ownTiming = std::make_unique<CStartUpTiming>();
    }
    if (m_services.display == nullptr) {
        m_ownDisplay = std::make_unique<CInitStatusDisplay>();
    }
    if (m_services.statistics == nullptr) {
        m_ownStatistics = std::make_unique<CMemoryStatisticsStore>();
    }
    if (m_services.diagnostics == nullptr) {
        m_ownDiagnostics = std::make_unique<CBackgroundDiagnostics>();
    }
    m_pTiming = m_services.timing != nullptr ? m_services.timing : m_ownTiming.get();
    m_pDisplay = m_services.display != nullptr ? m_services.display : m_ownDisplay.get();
    m_pStatistics = m_services.statistics != nullptr ? m_services.statistics : m_ownStatistics.get();
    m_pDiagnostics = m_services.diagnostics != nullptr ? m_services.diagnostics : m_ownDiagnostics.get();
    m_pCardTable = m_services.cardTable != nullptr ? m_services.cardTable : &TheCardTable();
    m_pPositionState = m_services.positionState != nullptr ? m_services.positionState : &ThePositionState();
    m_pLocalCic = m_services.localCic != nullptr ? m_services.localCic : &TheLocalCicInfo();
}

CInitStrtProcessHndlr::~CInitStrtProcessHndlr() = default;

CErrorLogSink* CInitStrtProcessHndlr::ErrorLog() const {
    return m_services.errorLog != nullptr ? m_services.errorLog : TheErrorLogSink();
}

void CInitStrtProcessHndlr::Post(uint32_t id, intptr_t param) const {
    CNotificationSink* sink =
        m_services.notifications != nullptr ? m_services.notifications : TheNotificationSink();
    if (sink != nullptr) {
        sink->PostNotification(id, param);
    }
}

void CInitStrtProcessHndlr::RaiseError(int code, uint16_t location) const {
    if (CErrorLogSink* log = ErrorLog(); log != nullptr) {
        log->RaiseError(code, 0, location, CTime::GetCurrentTime());
    }
}

void CInitStrtProcessHndlr::ClearError(int code, uint16_t location) const {
    if (CErrorLogSink* log = ErrorLog(); log != nullptr) {
        log->ClearError(code, 0, location);
    }
}

int CInitStrtProcessHndlr::Send() {
    return SendCommands(GetOwner());
}

uint8_t* CInitStrtProcessHndlr::NewPacketFrom(uint16_t source, uint16_t destination, uint8_t opcode,
                                              uint8_t subtype, uint16_t length) {
    uint8_t* packet = NewPacketTo(destination, opcode, subtype, length);
    packet[2] = static_cast<uint8_t>(source >> 8);
    packet[3] = static_cast<uint8_t>(source & 0xFF);
    return packet;
}

uint32_t CInitStrtProcessHndlr::Now() const {
    return Timing().Now();
}

void CInitStrtProcessHndlr::Sleep(uint32_t ms) const {
    Timing().Sleep(ms);
}

void CInitStrtProcessHndlr::WaitForPacket(uint32_t ms) const {
    if (CKelvoThread* owner = GetOwner(); owner != nullptr) {
        Timing().WaitForPacket(*owner, ms);
    } else {
        Timing().Sleep(ms);
    }
}

void CInitStrtProcessHndlr::ProcessStep() {}

int CInitStrtProcessHndlr::CicLogonStep() {
    return PS_DEMO_MODE;
}

int CInitStrtProcessHndlr::ShowCicNotResponding() {
    return PS_DEMO_MODE;
}

int CInitStrtProcessHndlr::PicLogonStep() {
    return PS_PIC_NOT_RESPONDING;
}

void CInitStrtProcessHndlr::ReportPicNotResponding() {}

void CInitStrtProcessHndlr::CheckConfiguredScp() {}

void CInitStrtProcessHndlr::Arbitrate() {}

void CInitStrtProcessHndlr::Restart() {}

void CInitStrtProcessHndlr::ShowStatusDialog() {}

void CInitStrtProcessHndlr::HideStatusDialog() {}

void CInitStrtProcessHndlr::SetActivity(int /*index*/) {}

void CInitStrtProcessHndlr::SetProgressRange(int /*range*/, int /*step*/) {}

void CInitStrtProcessHndlr::StepProgress() {}

void CInitStrtProcessHndlr::SetProgressPos(int /*position*/) {}

void CInitStrtProcessHndlr::RequestExit() {}
