#include "runtime/diag/bkgnd/CBkGndDiagProcessHndlr.h"

#include <QCoreApplication>
#include <QEvent>

#include "model/CardOpcodes.h"
#include "model/cards/CPicInfo.h"
#include "platform/CTime.h"
#include "platform/TickCount.h"
#include "runtime/core/app/CPositionRuntime.h"
#include "runtime/core/app/CPositionState.h"
#include "runtime/core/app/CSimulSelectState.h"
#include "runtime/core/cards/CCardTable.h"
#include "runtime/core/cards/CRtPicInfo.h"
#include "runtime/core/device/CKelvoThread.h"
#include "runtime/core/device/CPacketSender.h"
#include "runtime/core/statistics/CStatisticsStore.h"
#include "runtime/diag/CErrorLog.h"
#include "runtime/diag/bkgnd/CDiagWindowEvent.h"

void CBkGndDiagHost::PostWindowMessage(QObject* window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    if (window != nullptr) {
        QCoreApplication::postEvent(window, new CDiagWindowEvent(message, wParam, lParam));
    }
}

namespace {

// The printer channel of a print position: enabled at the card index of the
// PIC the position names, when its settings word is 0.
void SetUpPrinter(const CCardTable& cards, uint16_t settingsWord, const std::string& name, uint16_t& address,
                  bool& enabled) {
    enabled = false;
    if (settingsWord != 0 || name.empty()) {
        return;
    }
    const int index = cards.IndexOfName(name);
    if (index < 0 || dynamic_cast<CRtPicInfo*>(cards.GetCard(index)) == nullptr) {
        return;
    }
    address = static_cast<uint16_t>(index);
    enabled = true;
}

}  // namespace

CBkGndDiagProcessHndlr::CBkGndDiagProcessHndlr(CKelvoThread* owner, CBkGndDiagServices services)
    : CProcessHndlr(owner), m_services(std::move(services)) {
    const uint32_t now = Now();
    m_cycleStart = now;
    m_cardPollTime = now;
    m_positionPollTime = now;
    m_scpHeardTime = now;
    m_announceTime = now;
    m_statsPrintStart = now;
    m_lastSoundTime = now;
    m_beeperStart = now;
    m_lastBusTestStart = now;
    m_busTestStart = now;
    m_lastPeriodicRun = now;
    m_dailyJobTime = now;
    m_keepAliveTime = now;
    m_sendActivity = now;
    const CQelInfo& settings = Cards().m_qelInfo;
    SetUpPrinter(Cards(), settings.m_wDiagPrintSwitch, settings.m_strDiagPrintPrimary, m_diagPrinter.address,
                 m_diagPrinter.enabled);
    SetUpPrinter(Cards(), settings.m_wStatsPrintSwitch, settings.m_strStatsPrintPrimary,
                 m_statsPrinter.address, m_statsPrinter.enabled);
}

CBkGndDiagProcessHndlr::~CBkGndDiagProcessHndlr() {
    // A beep still owed is sounded once more; it never waits.
    bool beeper = false;
    {
        std::lock_guard guard(m_alarmLock);
        beeper = m_beeper;
    }
    if (beeper && m_services.host != nullptr) {
        m_services.host->Beep();
    }
}

// ---- Collaborators ----

CCardTable& CBkGndDiagProcessHndlr::Cards() const {
    return (m_services.runtime != nullptr ? *m_services.runtime : ThePositionRuntime()).CardTable();
}

CPositionState& CBkGndDiagProcessHndlr::Position() const {
    return (m_services.runtime != nullptr ? *m_services.runtime : ThePositionRuntime()).PositionState();
}

bool CBkGndDiagProcessHndlr::IsSimulSelectOn() const {
    CPositionRuntime& runtime = m_services.runtime != nullptr ? *m_services.runtime : ThePositionRuntime();
    return runtime.Part<CSimulSelectState>().on.load();
}

CErrorLog& CBkGndDiagProcessHndlr::Log() const {
    return m_services.errorLog != nullptr ? *m_services.errorLog : theErrorLog;
}

uint32_t CBkGndDiagProcessHndlr::Now() const {
    return m_services.ticks ? m_services.ticks() : GetTickCount32();
}

void CBkGndDiagProcessHndlr::Sleep(std::chrono::milliseconds duration) const {
    if (m_services.sleep) {
        m_services.sleep(duration);
    }
}

void CBkGndDiagProcessHndlr::Post(uint32_t id, intptr_t param) const {
    CNotificationHost* sink =
        m_services.notifications != nullptr ? m_services.notifications : TheNotificationHost();
    if (sink != nullptr) {
        sink->PostNotification(id, param);
    }
}

void CBkGndDiagProcessHndlr::Send(const CCardPacket& packet) const {
    CPositionRuntime& runtime = m_services.runtime != nullptr ? *m_services.runtime : ThePositionRuntime();
    runtime.PacketSender().Send(packet, GetOwner());
}

void CBkGndDiagProcessHndlr::SendOwn(uint16_t destination, uint8_t opcode, uint8_t subtype,
                                     std::initializer_list<uint8_t> payload) {
    Send(CCardPacket(destination, OwnAddress(), opcode, subtype, payload));
}

void CBkGndDiagProcessHndlr::RaiseError(int code, uint16_t location, uint16_t detail) const {
    Log().RaiseError(code, static_cast<uint8_t>(detail), location, CTime::GetCurrentTime());
}

void CBkGndDiagProcessHndlr::ClearError(int code, uint16_t location) const {
    Log().ClearError(code, 0, location);
}

uint16_t CBkGndDiagProcessHndlr::OwnAddress() const {
    return Position().GetOwnAddress();
}

bool CBkGndDiagProcessHndlr::IsRunning() const {
    return Position().GetState() == PS_RUNNING;
}

CCardDef* CBkGndDiagProcessHndlr::FindCard(uint16_t address) const {
    if (address == kAddrLocalCic) {
        CPositionRuntime& runtime =
            m_services.runtime != nullptr ? *m_services.runtime : ThePositionRuntime();
        return &runtime.LocalCicInfo();
    }
    if (address == kAddrOwnPosition) {
        return Cards().GetCard(OwnAddress());
    }
    return Cards().GetCard(address & 0x0FFF);
}

CRtPicInfo* CBkGndDiagProcessHndlr::FindPic(uint16_t address) const {
    return dynamic_cast<CRtPicInfo*>(FindCard(address));
}

bool CBkGndDiagProcessHndlr::QueuesEmpty() const {
    return IsInputQueueEmpty() != 0 && IsOutputQueueEmpty() != 0;
}

// ---- Supervision ----

bool CBkGndDiagProcessHndlr::IsSupervising() const {
    return Position().IsControlling();
}

bool CBkGndDiagProcessHndlr::IsSupervisionActive() const {
    std::lock_guard guard(m_supervisionLock);
    return m_supervisionActive;
}

void CBkGndDiagProcessHndlr::SuspendSupervision() {
    std::lock_guard guard(m_supervisionLock);
    m_supervisionActive = false;
}

void CBkGndDiagProcessHndlr::ResumeSupervision() {
    std::lock_guard guard(m_supervisionLock);
    const uint32_t now = Now();
    m_pollState = 0;
    m_cycleStart = now;
    m_polledCard = 0;
    m_polledPosition = 0;
    m_scpPhase = 0;
    m_scpHeardTime = now;
    m_arbitrationEnabled = false;
    m_announceTime = 0;
    {
        std::lock_guard alarm(m_alarmLock);
        m_alarmOn = false;
        m_beeper = false;
        m_lastSoundTime = now;
        m_beeperStart = now;
    }
    {
        std::lock_guard busTest(m_busTestLock);
        m_busTestRunning = false;
        m_lastBusTestStart = 0;
        m_busTestStart = 0;
        m_busTestTrc = 0;
    }
    m_lastPeriodicRun = now;
    m_dailyJobDone = false;
    m_diagPrinter.busy = false;
    m_statsPrinter.busy = false;
    m_diagLineCount = 0;
    m_supervisionActive = true;
}

// ---- The step ----

void CBkGndDiagProcessHndlr::ProcessStep() {
    DrainPackets();
    if (IsSupervisionActive()) {
        if (Position().IsCardPollingEnabled() != 0) {
            PollCards();
            ScpArbitrationTick();
        }
        BroadcastSettings();
        RunAudioBusTest();
        if (Position().IsAlarmToneEnabled() != 0) {
            TickAlarm();
        }
        CheckPeriodicTimer(true);
    }
    if (IsSupervising()) {
        ServicePrinters();
    }
    CheckFileSendTimeout();
}

void CBkGndDiagProcessHndlr::DrainPackets() {
    while (GetOwner() != nullptr && IsNotPaused() != 0) {
        const uint8_t* data = DequeuePacket();
        if (data == nullptr) {
            break;
        }
        const std::span<const uint8_t> packet(data, CardPacket::kHeaderSize + data[CardPacket::kLengthByte]);
        if (IsValidPacketSource(GetPacketSource(packet)) != 0) {
            DispatchPacket(packet);
        }
        CheckPeriodicTimer(IsSupervisionActive());
    }
}

// The 500 ms timer: the timed jobs on a running position that supervises
// (only while supervision is active), the closing of ended statistics
// periods on a running position that does not.
void CBkGndDiagProcessHndlr::CheckPeriodicTimer(bool supervisionActive) {
    if (!IsRunning()) {
        return;
    }
    const uint32_t now = Now();
    if (TickDiff(m_lastPeriodicRun, now) < kPeriodicJobMs) {
        return;
    }
    if (IsSupervising()) {
        if (!supervisionActive) {
            return;
        }
        m_lastPeriodicRun = now;
        RunPeriodicJobs();
        return;
    }
    m_lastPeriodicRun = now;
    if (m_services.statistics != nullptr) {
        m_services.statistics->ResetEndedPeriods(CTime::GetCurrentTime());
    }
}

void CBkGndDiagProcessHndlr::RunPeriodicJobs() {
    const uint32_t now = Now();
    const CTime time = CTime::GetCurrentTime();
    if (!m_dailyJobDone) {
        if (time.GetHour() == 0 && time.GetMinute() == 30 && time.GetSecond() <= 30) {
            m_dailyJobDone = true;
            SwitchSystemMaster();
            m_dailyJobTime = now;
        }
    } else if (TickDiff(m_dailyJobTime, now) > 60000) {
        m_dailyJobDone = false;
    }

    if (m_statsPrintInProgress && TickDiff(m_statsPrintStart, now) > 10000) {
        m_statsPrintInProgress = false;
    } else if (m_services.statistics != nullptr && m_services.statistics->IsPrintDue(time)) {
        m_reportPending = true;
        m_statsPrintInProgress = true;
        m_statsPrintStart = now;
        m_services.statistics->BuildReport(time, true, true);
    }

    if (TickDiff(m_keepAliveTime, now) > kKeepAliveMs) {
        SendOwn(kAddrAllPositions, CardOp::ScpTakeover, CardSub::ScpTakeover::KeepAlive);
        m_keepAliveTime = now;
    }
}
