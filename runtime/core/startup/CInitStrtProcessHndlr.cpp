/*
 * Runs a position's start-up as a state machine in which each call of ProcessStep does the work of
 * the current PS_ state and picks the next. The usual path leads from the logon of the interface
 * card and of the own PIC through arbitration. The winner then initializes its cards and starts
 * the system, while the others wait to be initialized; both end in the running state. The state
 * lives in the shared position stores, where arriving packets change it too, so longer steps read
 * it again before they move on. An exit request must not be overwritten, which is why most changes
 * go through AdvanceState.
 */
#include "runtime/core/startup/CInitStrtProcessHndlr.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "model/CardOpcodes.h"
#include "model/NotificationIds.h"
#include "model/RuntimeServices.h"
#include "model/cards/CPicInfo.h"
#include "platform/CMessageBox.h"
#include "platform/CTime.h"
#include "runtime/core/cards/CCardTable.h"
#include "runtime/core/cards/CRtLocalCicInfo.h"
#include "runtime/core/device/CCICard.h"
#include "runtime/core/device/CKelvoThread.h"
#include "runtime/core/startup/CInitStatusDisplay.h"
#include "runtime/core/startup/CStartUpTiming.h"
#include "runtime/core/statistics/CStatistics.h"
#include "runtime/core/threads/CBackgroundDiagnostics.h"

// Services passed in are used but not owned; for the missing timing, display, statistics and
// diagnostics an own object is made and kept. The position state has no substitute, so its absence
// throws.
CInitStrtProcessHndlr::CInitStrtProcessHndlr(CKelvoThread* owner, CInitStrtServices services)
    : CProcessHndlr(owner), m_services(std::move(services)) {
    if (m_services.positionState == nullptr) {
        throw std::invalid_argument("the start-up thread was given no position state");
    }
    if (m_services.timing == nullptr) {
        m_ownTiming = std::make_unique<CStartUpTiming>();
    }
    if (m_services.display == nullptr) {
        m_ownDisplay = std::make_unique<CInitStatusDisplay>();
    }
    if (m_services.statistics == nullptr) {
        m_ownStatistics = std::make_unique<CStatistics>();
    }
    if (m_services.diagnostics == nullptr) {
        m_ownDiagnostics = std::make_unique<CBackgroundDiagnostics>();
    }
    m_pTiming = m_services.timing != nullptr ? m_services.timing : m_ownTiming.get();
    m_pDisplay = m_services.display != nullptr ? m_services.display : m_ownDisplay.get();
    m_pStatistics = m_services.statistics != nullptr ? m_services.statistics : m_ownStatistics.get();
    m_pDiagnostics = m_services.diagnostics != nullptr ? m_services.diagnostics : m_ownDiagnostics.get();
    m_pCardTable = m_services.cardTable != nullptr ? m_services.cardTable : &TheCardTable();
    m_pPositionState = m_services.positionState;
    // Falls back on the card table's own entry, so m_pCardTable has to be set before this line.
    m_pLocalCic = m_services.localCic != nullptr ? m_services.localCic : &m_pCardTable->LocalCic();
}

// Defined here, where the classes behind the owned pointers are complete types, as their deletion
// requires.
CInitStrtProcessHndlr::~CInitStrtProcessHndlr() = default;

// The global host is asked for at each call and not stored, so one that is registered after
// construction is still found. The result may be null.
CErrorReportHost* CInitStrtProcessHndlr::ErrorLog() const {
    return m_services.errorLog != nullptr ? m_services.errorLog : TheErrorReportHost();
}

void CInitStrtProcessHndlr::Post(uint32_t id, intptr_t param) const {
    CNotificationHost* sink =
        m_services.notifications != nullptr ? m_services.notifications : TheNotificationHost();
    if (sink != nullptr) {
        sink->PostNotification(id, param);
    }
}

void CInitStrtProcessHndlr::RaiseError(int code, uint16_t location) const {
    if (CErrorReportHost* log = ErrorLog(); log != nullptr) {
        log->RaiseError(code, 0, location, CTime::GetCurrentTime());
    }
}

void CInitStrtProcessHndlr::ClearError(int code, uint16_t location) const {
    if (CErrorReportHost* log = ErrorLog(); log != nullptr) {
        log->ClearError(code, 0, location);
    }
}

int CInitStrtProcessHndlr::Send() {
    return SendCommands(GetOwner());
}

// The returned pointer is the start of the packet, header included; callers write their payload
// from the header size onwards.
uint8_t* CInitStrtProcessHndlr::NewPacketFrom(uint16_t source, uint16_t destination, uint8_t opcode,
                                              uint8_t subtype, uint16_t length) {
    return TakePacket(CCardPacket(destination, source, opcode, subtype, length));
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
        // Without an owner thread there is no queue to wait on, so the whole time is slept.
        Timing().Sleep(ms);
    }
}

// The pointer must lead to kMaxSize readable bytes, because the total size is read from the packet
// itself and then capped at that limit. Null gives an empty span, which the callers take as "no
// packet".
std::span<const uint8_t> CInitStrtProcessHndlr::PacketSpan(const uint8_t* packet) {
    if (packet == nullptr) {
        return {};
    }
    const std::span<const uint8_t> whole(packet, CardPacket::kMaxSize);
    return whole.first(std::min(CardPacket::TotalSize(whole), CardPacket::kMaxSize));
}

// Does not wait; an empty span means that nothing was queued. The span refers to the dequeued
// buffer, so a caller that takes further packets while it still needs this one has to copy it
// first.
std::span<const uint8_t> CInitStrtProcessHndlr::NextInbound() {
    return PacketSpan(DequeuePacket());
}

CPicInfo* CInitStrtProcessHndlr::OwnPic() const {
    return DynamicDowncast<CPicInfo>(Cards().GetCard(Position().GetOwnAddress()));
}

// Keeps an exit request in force: once it is set, no step can replace it with its own next state.
// False tells the caller to leave out what belongs to the new state.
bool CInitStrtProcessHndlr::AdvanceState(int state) {
    if (GetState() == PS_EXIT_REQUESTED) {
        return false;
    }
    SetState(state);
    return true;
}

int CInitStrtProcessHndlr::CardDefinitionCount() const {
    return static_cast<int>(Cards().m_qelInfo.Cards().size());
}

void CInitStrtProcessHndlr::ProcessStep() {
    switch (GetState()) {
        case PS_STARTING_LOCAL_INIT:
            ShowStatusDialog();
            AllocateAudioSlots();
            PairRedundantCards();
            BuildAudioSlotPackets();
            // A restart may find the role still set from the previous run. CheckConfiguredScp
            // gives it back once the PIC has told this position's address.
            Position().ClearScp();
            if (!AdvanceState(PS_CIC_LOGON)) {
                return;
            }
            SendLogonRequest(kAddrLocalCic);
            // CicLogonStep looks at the queue without waiting, so this second is the time the card
            // has for its reply.
            ShowProgressSecond(kActivityWaitingForCic);
            break;
        case PS_CIC_LOGON:
            AdvanceState(CicLogonStep());
            Post(NotifyId::UpdateBottomStatusBar);
            break;
        case PS_PIC_LOGON:
            AdvanceState(PicLogonStep());
            Post(NotifyId::UpdateBottomStatusBar);
            break;
        case PS_PIC_NOT_RESPONDING:
            // The notice was posted once when the PIC first failed to
            // answer; only the logon is repeated.
            HideStatusDialog();
            SendLogonRequest(kAddrOwnPosition);
            AdvanceState(PS_PIC_LOGON);
            // Gives the PIC a second to answer, because PicLogonStep takes what is queued at that
            // moment and does not wait.
            Sleep(1000);
            break;
        case PS_SCP_ARBITRATION:
            SetActivity(kActivitySearching);
            Arbitrate();
            // A position with a leased T1 gives up the temporary role even if nobody outbid it.
            if (const CPicInfo* own = OwnPic(); own != nullptr && own->m_podInfo.m_nLeasedT1 != 0) {
                Position().ClearTemporaryScp();
                Position().m_nScpActive = 0;
            }
            // A bid has already made another position the controller; the waiting state is set and
            // needs no further change.
            if (GetState() == PS_WAITING_FOR_INIT) {
                break;
            }
            AdvanceState(Position().IsControlling() ? PS_INITIALIZING_QEL : PS_WAITING_FOR_INIT);
            break;
        case PS_WAITING_FOR_INIT:
            StepWaitForInitialization();
            break;
        case PS_INITIALIZING_QEL:
            SetActivity(kActivityInitializingCards);
            InitializeCards();
            if (GetState() != PS_INITIALIZING_QEL) {
                // Exit, or another position took control meanwhile and will
                // initialize this one: leave the state as it is.
                if (GetState() == PS_EXIT_REQUESTED) {
                    HideStatusDialog();
                }
                return;
            }
            // Mode 1, set by Arbitrate, marks a full start that still has to complete. In any
            // other mode the position goes straight to running.
            if (Position().GetInitMode() == 1) {
                AdvanceState(PS_COMPLETING_LOCAL_INIT);
            } else {
                AdvanceState(PS_RUNNING);
                Position().SetInitMode(0);
                HideStatusDialog();
            }
            break;
        case PS_COMPLETING_LOCAL_INIT: {
            const int result = CompleteLocalInit();
            if (result == PS_DEMO_MODE) {
                AdvanceState(PS_DEMO_MODE);
            } else if (Position().IsControlling()) {
                // The controller still has to start the rest of the system; any other position is
                // finished here.
                AdvanceState(PS_SYSTEM_START_UP);
            } else {
                Position().SetInitMode(0);
                if (AdvanceState(PS_RUNNING)) {
                    HideStatusDialog();
                    Post(NotifyId::ScreensReady);
                }
            }
            Post(NotifyId::UpdateBottomStatusBar);
            break;
        }
        case PS_SYSTEM_START_UP: {
            SetActivity(kActivityCompletingSystem);
            SetProgressRange(CardDefinitionCount(), 1);
            // Kept in a variable because control may change hands during StartSystem, and the
            // diagnostics have to be restored exactly when they were suspended.
            const bool suspended = Position().IsControlling();
            if (suspended) {
                SuspendSystemDiagnostics();
            }
            StartSystem();
            // A position that became ready meanwhile is initialized by the
            // running step.
            Position().SetInitMode(TakePositionsReadyDuringStartUp() ? 2 : 0);
            if (AdvanceState(PS_RUNNING)) {
                HideStatusDialog();
                Post(NotifyId::ScreensReady);
            }
            if (suspended) {
                RestoreSystemDiagnostics();
            }
            break;
        }
        case PS_DEMO_MODE:
            HideStatusDialog();
            IdleUntilResumed();
            break;
        case PS_RUNNING:
            StepRunning();
            break;
        case PS_EXIT_REQUESTED:
            // The exit is posted once, even if this state is entered again; ShowCicNotResponding
            // sets the same flag when it posts the exit itself.
            if (m_nExitPosted == 0) {
                m_nExitPosted = 1;
                HideStatusDialog();
                Post(NotifyId::Exit);
            }
            IdleUntilResumed();
            break;
        default:
            WaitForPacket(kPollSliceMs);
            break;
    }
}

void CInitStrtProcessHndlr::StepWaitForInitialization() {
    SetActivity(kActivityWaitingForInit);
    const int n = CardDefinitionCount();
    // One and a half times the number of definitions; the bar moves with each configuration or
    // statistics packet taken.
    SetProgressRange(n + n / 2, 1);
    m_dwWaitStart = Now();
    while (IsNotPaused() != 0 && GetState() == PS_WAITING_FOR_INIT) {
        if (const auto packet = NextInbound(); !packet.empty()) {
            DispatchInitPacket(packet);
        } else {
            const uint32_t waited = TickDiff(m_dwWaitStart, Now());
            // Sleeps no longer than the time left. The extra 1 is there because the test below
            // asks for more than kInitWaitMs: with 10 ms left it waits 11 at most. The first
            // branch keeps the unsigned subtraction from wrapping.
            WaitForPacket(std::min(kPollSliceMs, waited > kInitWaitMs ? 1 : kInitWaitMs + 1 - waited));
        }
        // The state is looked at again, since the packet just handled may have ended the wait.
        if (GetState() == PS_WAITING_FOR_INIT && TickDiff(m_dwWaitStart, Now()) > kInitWaitMs) {
            // Nobody initialized this position: bid again.
            SetState(PS_SCP_ARBITRATION);
        }
    }
}

void CInitStrtProcessHndlr::StepRunning() {
    // Mode 2 means that a position became ready and still has to be initialized; the mode is
    // cleared afterwards so that this happens once.
    if (Position().GetInitMode() == 2) {
        InitializeCards();
        Position().SetInitMode(0);
    }
    const auto packet = NextInbound();
    if (!packet.empty() && IsNotPaused() != 0) {
        DispatchInitPacket(packet);
    } else if (packet.empty()) {
        WaitForPacket(20);
    }
}

void CInitStrtProcessHndlr::IdleUntilResumed() {
    // Empties the queue first, so that old packets are not the first thing read after the thread
    // resumes.
    while (!NextInbound().empty()) {
    }
    if (CKelvoThread* owner = GetOwner(); owner != nullptr) {
        owner->SuspendThread();
    }
}

void CInitStrtProcessHndlr::SendLogonRequest(uint16_t address) {
    NewPacketFrom(address, address, CardOp::Logon, 0, 0);
    Send();
    // The interface card counts as out of service until its reply is processed.
    if (address == kAddrLocalCic) {
        LocalCic().SetInService(0);
        LocalCic().SetStartupState(1);
        LocalCic().SetLastMessage(0);
    }
}

void CInitStrtProcessHndlr::ShowProgressSecond(int activity) {
    SetActivity(activity);
    // Ten steps of 100 fill the range of 1000 while ten sleeps of 100 ms make up the second.
    SetProgressRange(1000, 100);
    for (int i = 0; i < 10; ++i) {
        StepProgress();
        Sleep(100);
    }
}

int CInitStrtProcessHndlr::CicLogonStep() {
    auto packet = NextInbound();
    // Anything but the interface card's logon reply is dropped.
    while (!packet.empty() &&
           !(CardPacket::Opcode(packet) == CardOp::Logon && TakeRxPacketType(packet) == 1 &&
             (CardPacket::Source(packet) & 0x0FFF) == 0x0FFE)) {
        packet = NextInbound();
    }
    if (packet.empty()) {
        return ShowCicNotResponding();
    }
    CCICard* device = GetOwner() != nullptr ? GetOwner()->m_pCard : nullptr;
    if (device != nullptr && device->IsCam() != 0) {
        LocalCic().SetCam(1);
        Position().SetLocalInterfaceIsCam(true);
        // The reply is copied: the load takes further packets.
        const std::vector<uint8_t> reply(packet.begin(), packet.end());
        // Only a result of 1 counts as loaded; any other is treated like a card that did not
        // answer.
        if (ProgramCam(reply) != 1) {
            return ShowCicNotResponding();
        }
    } else {
        LocalCic().SetCam(0);
        LocalCic().TakeStatus(packet);
        LocalCic().CheckSelfTest(ErrorLog(), kAddrLocalCic, kCardTypeCic);
    }
    SendLogonRequest(kAddrOwnPosition);
    ShowProgressSecond(kActivityWaitingForPic);
    return PS_PIC_LOGON;
}

// Blocks until the operator answers the dialog, and ends in demo mode whatever the answer.
// Cancelling also posts the exit, and sets m_nExitPosted so that the exit state does not post it
// again; the screens are then not announced as ready.
int CInitStrtProcessHndlr::ShowCicNotResponding() {
    Post(NotifyId::ID_STOP_SCN_SAVER);
    LocalCic().SetCardState(1);
    RaiseError(kErrCicNotResponding, kAddrLocalCic);
    const int answer =
        CMessageBox::RunModal(kCicNotRespondingDialog, "", IDOK, m_services.runCicNotRespondingDialog);
    if (answer == IDCANCEL) {
        m_nExitPosted = 1;
        Post(NotifyId::Exit);
    } else if (answer == kCicDialogDiagnostics) {
        // Set before the notification, so that its receiver already finds the demo state.
        SetState(PS_DEMO_MODE);
        Post(NotifyId::IDC_ERROR_BUTTON);
    }
    SetState(PS_DEMO_MODE);
    if (answer != IDCANCEL) {
        Post(NotifyId::ScreensReady);
    }
    return PS_DEMO_MODE;
}

int CInitStrtProcessHndlr::PicLogonStep() {
    const auto packet = NextInbound();
    // Takes a single packet: if it is not the PIC's logon reply, the attempt counts as failed and
    // ProcessStep repeats the logon.
    if (packet.empty() || CardPacket::Opcode(packet) != CardOp::Logon || TakeRxPacketType(packet) != 1 ||
        CardPacket::Destination(packet) != kAddrOwnPosition) {
        ReportPicNotResponding();
        return PS_PIC_NOT_RESPONDING;
    }
    const uint16_t address = GetPacketSource(packet);
    // The position learns its own address from the source of this reply. It has to be stored
    // before CheckConfiguredScp compares the own card with the configured one.
    Position().SetOwnAddress(address);
    CCardDef* card = Cards().GetCard(address);
    if (card == nullptr) {
        RaiseError(kErrUnknownPic, address);
        ReportPicNotResponding();
        return PS_PIC_NOT_RESPONDING;
    }
    if (card->GetCardType() != kCardTypePic) {
        RaiseError(kErrIncorrectCardInSystem, address);
        ReportPicNotResponding();
        return PS_PIC_NOT_RESPONDING;
    }
    card->TakeStatus(packet);
    card->CheckSelfTest(ErrorLog(), kAddrOwnPosition, kCardTypePic);
    // Withdraws the notice of earlier failed attempts. The errors at the interface card are
    // cleared too, because ReportPicNotResponding raises its error at that address.
    if (m_nPicMessageShown != 0) {
        Post(NotifyId::ID_DESTROY_PIC_MESSAGE);
        m_nPicMessageShown = 0;
        if (CErrorReportHost* log = ErrorLog(); log != nullptr) {
            log->ClearLocationErrors(address, false);
            log->ClearLocationErrors(kAddrLocalCic, true);
        }
    }
    CheckConfiguredScp();
    LocalCic().CheckDamPresence(ErrorLog(), kAddrLocalCic);
    ShowStatusDialog();
    return PS_SCP_ARBITRATION;
}

void CInitStrtProcessHndlr::ReportPicNotResponding() {
    // Logons are repeated about every second, so the flag limits notice and error to one until the
    // PIC answers.
    if (m_nPicMessageShown != 0) {
        return;
    }
    m_nPicMessageShown = 1;
    Post(NotifyId::ID_DISPLAY_PIC_MESAGE);
    RaiseError(kErrPicNotResponding, kAddrLocalCic);
}

void CInitStrtProcessHndlr::CheckConfiguredScp() {
    const std::string& name = Cards().m_qelInfo.m_strScpPosition;
    // Without a configured SCP no position takes that role, and control is settled between
    // temporary ones.
    if (name.empty()) {
        return;
    }
    const CCardDef* scp = Cards().m_qelInfo.LookupCard(name);
    if (scp != nullptr && scp->m_card.CardIndex() == Position().GetOwnCardIndex()) {
        Position().SetScp();
    }
}

void CInitStrtProcessHndlr::SendBid() {
    const bool scp = Position().IsScp() != 0;
    // The payload byte 0 marks a first bid, which OnBid tells apart from an answer (1) and an
    // invitation to join (2).
    NewPacketTo(kAddrAllPositions, CardOp::Bid, scp ? 3 : 2, 1)[CardPacket::kHeaderSize] = 0;
    Send();
}

// Claims a role, bids, and listens through two windows of equal length. If no packet makes it
// yield, the role is kept and the state stays at PS_INITIALIZING_QEL; otherwise OnBid has already
// set the state that follows. A pause or an exit request also ends the listening.
void CInitStrtProcessHndlr::Arbitrate() {
    if (Position().IsScp() != 0) {
        SendBid();
        Position().m_nScpActive = 1;
    } else {
        SendBid();
        Position().SetTemporaryScp();
    }
    if (!AdvanceState(PS_INITIALIZING_QEL)) {
        return;
    }
    Position().SetInitMode(1);
    const uint32_t window = m_nFirstArbitration != 0 ? kFirstArbitrationMs : kArbitrationMs;
    m_nFirstArbitration = 0;
    SetProgressRange(static_cast<int>(window), 1);
    uint32_t windowStart = Now();
    bool secondWindow = false;
    // Where the bar was last put in this window (kept as a flag and a value:
    // an optional here trips the optimiser's may-be-uninitialised warning).
    bool barShown = false;
    uint32_t shown = 0;
    while (IsNotPaused() != 0 && GetState() != PS_EXIT_REQUESTED) {
        const auto packet = NextInbound();
        if (!packet.empty() && OnArbitrationPacket(packet) != 0) {
            return;
        }
        const uint32_t elapsed = TickDiff(windowStart, Now());
        const uint32_t position = std::min(elapsed, window);
        // The bar is redrawn at the start of a window, after each full step and once at the end,
        // not on every pass of the loop.
        if (Display().IsShown() && (!barShown || position >= shown + kArbitrationProgressStepMs ||
                                    (position == window && shown != window))) {
            SetProgressPos(static_cast<int>(position));
            shown = position;
            barShown = true;
        }
        if (elapsed >= window) {
            // The second window repeats the bid for positions that were not yet listening during
            // the first; when it ends too, the arbitration is over.
            if (secondWindow) {
                return;
            }
            secondWindow = true;
            windowStart = Now();
            barShown = false;
            SetProgressRange(static_cast<int>(window), 1);
            SendBid();
            continue;
        }
        if (packet.empty()) {
            // The wait stops at the end of the window; elapsed is below window here, so the
            // subtraction cannot wrap.
            WaitForPacket(std::min(kPollSliceMs, window - elapsed));
        }
    }
}

// Puts cards, errors and state back to the beginning while the start-up thread is suspended, and
// resumes it last, so that no step runs on half-reset data. It has to be called from another
// thread, as the owner would stop itself at the suspension.
void CInitStrtProcessHndlr::Restart() {
    CKelvoThread* owner = GetOwner();
    if (owner != nullptr) {
        owner->SuspendThread();
    }
    LocalCic().ResetStatus();
    for (const auto& [index, card] : Cards().CardsByIndex()) {
        card->ResetStatus();
    }
    if (CErrorReportHost* log = ErrorLog(); log != nullptr) {
        log->ClearAllErrors();
    }
    SetState(PS_STARTING_LOCAL_INIT);
    Position().SetInitMode(1);
    if (owner != nullptr) {
        owner->ResumeThread();
    }
}

void CInitStrtProcessHndlr::ShowStatusDialog() {
    // The screen saver is stopped only when the dialog really appears; repeated calls do nothing.
    if (!Display().IsShown()) {
        Post(NotifyId::ID_STOP_SCN_SAVER);
        Display().ShowStatusDialog();
    }
}

void CInitStrtProcessHndlr::HideStatusDialog() {
    if (Display().IsShown()) {
        Display().HideStatusDialog();
    }
}

void CInitStrtProcessHndlr::SetActivity(int index) {
    Display().SetActivity(index);
}

void CInitStrtProcessHndlr::SetProgressRange(int range, int step) {
    Display().SetProgressRange(range, step);
}

void CInitStrtProcessHndlr::StepProgress() {
    Display().StepProgress();
}

void CInitStrtProcessHndlr::SetProgressPos(int position) {
    Display().SetProgressPos(position);
}
