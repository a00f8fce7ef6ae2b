/*
 * Sends queued encoder pages one at a time and, beside them, runs a single live DTMF sequence.
 * SendFrom hands the next stacked entry to its owner; OnPageSent, OnTransmitEnded or the watchdog
 * then settles that entry and goes on through SendNext. m_nCurrent marks the entry being sent or
 * last tried, and the search for the next one starts behind it. Both kinds of sending share
 * m_channels and the transmit owner, so a live sequence cannot begin while a page is being sent.
 * Tick drives the timers, which count in tenths of a second.
 */
#include "runtime/keys/paging/CEncoderCallStack.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "model/CCardArray.h"
#include "model/FunctionTypeIds.h"
#include "model/HandlerEvents.h"
#include "model/OperatorMessageIds.h"
#include "model/functions/CEncoderSingleButton.h"
#include "model/functions/EncoderFormats.h"
#include "runtime/core/app/CPositionState.h"
#include "runtime/core/cards/CCardTable.h"
#include "runtime/core/cards/CKeyHandlerHost.h"
#include "runtime/core/cards/CRtTrcInfo.h"
#include "runtime/core/cards/ChannelStatus.h"
#include "runtime/core/device/CFunctionHndlr.h"
#include "runtime/keys/core/CKeyPressHndlr.h"
#include "runtime/keys/core/ChannelChecks.h"
#include "runtime/keys/core/OperatorMessages.h"
#include "runtime/keys/core/TransmitOwner.h"
#include "runtime/keys/paging/CEncoderHistoryHost.h"
#include "runtime/keys/paging/CEncoderPageOwner.h"

namespace {
constexpr auto kLiveReleaseWait = std::chrono::milliseconds(5);
constexpr auto kLiveEndWait = std::chrono::milliseconds(10);

bool InDemoMode() {
    return ThePositionState().GetState() == PS_DEMO_MODE;
}

// Sets the channel's transmit mode (request state), copies it to the
// backup card, and tells the channel's keys when it goes back to idle.
void SetChannelMode(CRtTrcInfo& trc, int32_t mode, int32_t announced) {
    // The state is read, changed and written back whole, so its other fields survive. The
    // announced value is the mode being left; 0 suppresses the notice to the keys.
    CTrcTransmitState state = trc.GetTransmitState();
    state.m_nState = mode;
    trc.SetTransmitState(state);
    trc.CopyTransmitStateToBackup();
    if (mode == 0 && announced != 0) {
        NotifyByResource(CardDataAddress(trc.m_card), StatusEvent::Busy, announced, 0, nullptr);
    }
}

// The inter-page delay of a TRC (ms), 0 for any other card.
uint32_t InterPageDelayOf(const CCardDef* card) {
    const auto* trc = dynamic_cast<const CRtTrcInfo*>(card);
    // A negative delay counts as 0, since the cast to unsigned would turn it into a huge one.
    return trc != nullptr && trc->m_nInterPageDelay > 0 ? static_cast<uint32_t>(trc->m_nInterPageDelay) : 0;
}

bool IsTrcSteered(const CEncoderPageOwner& owner) {
    const CEncoderSingleButton* key = owner.SingleButton();
    // True also guarantees that SingleButton is not null, which CanStack relies on when it asks
    // the first key for its delay.
    return key != nullptr && (key->m_wSteeringTypes & CEncoderSingleButton::STEER_TRC) != 0;
}

const CEncoderFormatDTMFLive* LiveFormat(const CEncoderPageOwner* owner) {
    return owner != nullptr ? dynamic_cast<const CEncoderFormatDTMFLive*>(owner->PageFormat()) : nullptr;
}

}  // namespace

CEncoderCallStack& EncoderCallStack() {
    return ThePositionRuntime().Part<CEncoderCallStack>();
}

CEncoderCallStack::CEncoderCallStack() {
    m_entries.reserve(kCapacity);
}

CEncoderCallStack::~CEncoderCallStack() = default;

// Drops everything without telling the handlers, unlike Clear, which announces the idle transmit
// state.
void CEncoderCallStack::Reset() {
    m_entries.clear();
    m_nCurrent = -1;
    m_nInterPageDelay = 0;
    m_nTimeout = kNoTimeout;
    m_channels.clear();
    m_live = CEncoderStackEntry();
    m_pLiveOwner = nullptr;
    m_pTransmitHolder = nullptr;
    m_interPageTimer = CEncoderTimer();
    m_timeoutTimer = CEncoderTimer();
    m_watchdog = CEncoderTimer();
    m_liveMaxTimer = CEncoderTimer();
    m_liveInterDigitTimer = CEncoderTimer();
}

// --- the entries ---

int CEncoderCallStack::Push(std::unique_ptr<CEncoderStackEntry> entry, bool force) {
    // A forced entry may exceed kCapacity, but a null one is refused even then. A refused entry is
    // destroyed on return, because the caller has already given up its ownership.
    if (entry == nullptr || (!force && GetCount() >= kCapacity)) {
        return 0;
    }
    m_entries.push_back(std::move(entry));
    return 1;
}

int CEncoderCallStack::RemoveLast() {
    // The entry being sent must stay, because the channel reports and the watchdog find it again
    // through m_nCurrent.
    if (m_entries.empty() || m_entries.back()->status == CEncoderStackEntry::kSending) {
        return 0;
    }
    m_entries.pop_back();
    if (NextQueued() < 0) {
        NotifyTransmitState(0);
    }
    AfterStackEmptied();
    return 1;
}

int CEncoderCallStack::RemoveAt(int index) {
    CEncoderStackEntry* entry = GetAt(index);
    if (entry == nullptr || entry->status == CEncoderStackEntry::kSending) {
        return 0;
    }
    m_entries.erase(m_entries.begin() + index);
    AfterStackEmptied();
    return 1;
}

// This also drops an entry that is being sent. A late report or watchdog then looks up index -1,
// gets null and returns.
void CEncoderCallStack::Clear() {
    m_entries.clear();
    m_nCurrent = -1;
    NotifyTransmitState(0);
    m_channels.clear();
}

void CEncoderCallStack::AfterStackEmptied() {
    if (m_entries.empty()) {
        // The search begins at m_nCurrent + 1, so without this reset a new entry at index 0 would
        // be passed over.
        m_nCurrent = -1;
        m_channels.clear();
    }
}

CEncoderStackEntry* CEncoderCallStack::GetAt(int index) const {
    // Null for an index out of range lets callers pass m_nCurrent while it is -1.
    return index >= 0 && index < GetCount() ? m_entries[static_cast<size_t>(index)].get() : nullptr;
}

int CEncoderCallStack::IndexOf(const CEncoderStackEntry* entry) const {
    for (int i = 0; i < GetCount(); ++i) {
        if (m_entries[static_cast<size_t>(i)].get() == entry) {
            return i;
        }
    }
    return -1;
}

void CEncoderCallStack::ForgetOwner(const CEncoderPageOwner* owner) {
    if (owner == nullptr) {
        return;
    }
    for (int i = 0; i < GetCount(); ++i) {
        CEncoderStackEntry& entry = *m_entries[static_cast<size_t>(i)];
        if (entry.owner == owner) {
            // The entry keeps its place in the list without an owner; SendFrom marks it invalid if
            // it reaches it while still stacked.
            entry.owner = nullptr;
            NotifyChanged(i);
        }
    }
    if (m_pLiveOwner == owner) {
        // The live sequence's key goes: the channels it keyed are ended
        // while the key can still build the packet.
        AbandonLiveDigit();
        m_pLiveOwner = nullptr;
        m_live = CEncoderStackEntry();
    }
}

// --- the time-out ---

void CEncoderCallStack::SetTimeout(int seconds) {
    m_timeoutTimer.Stop();
    // Kept in tenths of a second, so 30 seconds become 300. The count does not begin here but in
    // RestartTimeout.
    m_nTimeout = seconds * 10;
}

void CEncoderCallStack::ExtendTimeout(int seconds) {
    m_timeoutTimer.Stop();
    if (seconds == 0) {
        // RestartTimeout refuses this value, so 0 seconds switches the time-out off.
        m_nTimeout = kNoTimeout;
    } else if (seconds * 10 > m_timeoutTimer.GetCount()) {
        m_nTimeout = seconds * 10;
    }
}

void CEncoderCallStack::RestartTimeout() {
    if (m_nTimeout >= 1 && m_nTimeout < kNoTimeout) {
        m_timeoutTimer.Start(m_nTimeout, [this] { OnTimeout(); });
    }
}

void CEncoderCallStack::StopTimeout() {
    m_timeoutTimer.Stop();
}

void CEncoderCallStack::OnTimeout() {
    // HasUnsent is false while a page is being sent, so a time-out that falls into a transmission
    // leaves the stack alone.
    if (HasUnsent()) {
        Clear();
        NotifyHandlers(FunctionTypeId::EncoderStack, EncoderEvent::Clear, kValueCleared, this);
    }
}

// --- sending ---

int CEncoderCallStack::SendFrom(bool restart) {
    m_watchdog.Stop();
    // A restart searches from the top. If nothing is stacked there either, the old position is put
    // back and the call changes nothing but the watchdog.
    const int saved = m_nCurrent;
    if (restart) {
        m_nCurrent = -1;
    }
    const int first = NextQueued();
    if (first < 0) {
        m_nCurrent = saved;
        return 0;
    }
    for (int i = first; i < GetCount(); ++i) {
        CEncoderStackEntry* entry = GetAt(i);
        if (entry == nullptr || entry->status != CEncoderStackEntry::kStacked) {
            continue;
        }
        if (entry->owner == nullptr) {
            // Its key is gone: nothing can build the page.
            entry->status = CEncoderStackEntry::kInvalid;
            NotifyChanged(i);
            continue;
        }
        // -1 means that the next page cannot follow in the same transmission; 0 or more is the
        // delay between the two in milliseconds. The stacked flag later lets OnPageSent confirm
        // the page without waiting for the end of transmit.
        const int delay = CanStack(i);
        entry->stacked = delay >= 0;
        m_nInterPageDelay = delay >= 0 ? delay : 0;
        // A page its owner refuses ends the whole pass; SendNext then releases the transmitter.
        if (entry->owner->SendPage(*entry) == 0) {
            return 0;
        }
        NotifyChanged(i);
        // An entry that was accepted but is not in the sending state brings no report to wait for,
        // so the loop tries the next one.
        if (entry->status == CEncoderStackEntry::kSending) {
            m_nCurrent = i;
            StartWatchdog();
            return 1;
        }
    }
    return 0;
}

void CEncoderCallStack::SendNext() {
    // The second test also holds as soon as the last page has started: with entries 0 to 2,
    // starting entry 2 already announces state 0 and gives up the transmit ownership.
    if (SendFrom(false) == 0 || NextQueued() < 0) {
        NotifyTransmitState(0);
        ReleaseTransmit();
    }
}

void CEncoderCallStack::TakeTransmit(CKeyPressHndlr* sendKey) {
    SetTransmitOwner(sendKey);
    m_pTransmitHolder = sendKey;
}

void CEncoderCallStack::ReleaseTransmit() {
    // If another key has become the transmit owner meanwhile, it keeps the ownership; only the
    // stack's own claim is dropped.
    if (m_pTransmitHolder != nullptr && TransmitOwner() == m_pTransmitHolder) {
        SetTransmitOwner(nullptr);
    }
    m_pTransmitHolder = nullptr;
}

void CEncoderCallStack::ForgetHandler(const CKeyPressHndlr* handler) {
    if (handler != nullptr && handler == m_pTransmitHolder) {
        ReleaseTransmit();
    }
}

void CEncoderCallStack::AbortRest() {
    m_interPageTimer.Stop();
    // With no delay left, the confirmation of the page now being sent goes straight to SendNext,
    // which finds nothing stacked and releases the transmitter.
    m_nInterPageDelay = 0;
    for (int i = m_nCurrent + 1; i < GetCount(); ++i) {
        CEncoderStackEntry* entry = GetAt(i);
        if (entry != nullptr && entry->status == CEncoderStackEntry::kStacked) {
            entry->status = CEncoderStackEntry::kAborted;
            NotifyChanged(i);
            // With no page being sent, no confirmation will come to release the transmitter, so it
            // is done here.
            if (!IsSending()) {
                ReleaseTransmit();
            }
        }
    }
}

// Only the states change; m_nCurrent stays, so entries up to it are sent again only by SendFrom
// with restart set.
void CEncoderCallStack::RequeueAll() {
    for (int i = 0; i < GetCount(); ++i) {
        CEncoderStackEntry* entry = GetAt(i);
        if (entry != nullptr && entry->status != CEncoderStackEntry::kStacked) {
            entry->status = CEncoderStackEntry::kStacked;
            NotifyChanged(i);
        }
    }
}

int CEncoderCallStack::NextQueued() const {
    for (int i = m_nCurrent + 1; i < GetCount(); ++i) {
        const CEncoderStackEntry* entry = GetAt(i);
        if (entry != nullptr && entry->status == CEncoderStackEntry::kStacked) {
            return i;
        }
    }
    return -1;
}

bool CEncoderCallStack::IsSending() const {
    return std::ranges::any_of(m_entries,
                               [](const auto& e) { return e->status == CEncoderStackEntry::kSending; });
}

bool CEncoderCallStack::HasSent() const {
    return !IsSending() && std::ranges::any_of(m_entries, [](const auto& e) {
        return e->status == CEncoderStackEntry::kSent;
    });
}

// Aborted, timed-out and invalid entries count as unsent too. An empty stack has neither sent nor
// unsent entries, and while a page is being sent both questions are answered with false.
bool CEncoderCallStack::HasUnsent() const {
    return !IsSending() && std::ranges::any_of(m_entries, [](const auto& e) {
        return e->status != CEncoderStackEntry::kSent;
    });
}

void CEncoderCallStack::BuildChannelList() {
    BuildSelectedChannelList(m_selected, false);
    m_channels.clear();
    for (int i = 0; i <= m_selected.GetLastUsedIndex(); ++i) {
        if (auto* trc = dynamic_cast<CRtTrcInfo*>(m_selected.GetAt(i)); trc != nullptr) {
            m_channels.push_back(trc);
        }
    }
}

void CEncoderCallStack::StartWatchdog() {
    m_watchdog.Start(InDemoMode() ? kDemoWatchdogTenths : kWatchdogTenths, [this] { OnWatchdog(); });
}

void CEncoderCallStack::OnWatchdog() {
    CEncoderStackEntry* entry = GetAt(m_nCurrent);
    if (entry == nullptr || entry->status != CEncoderStackEntry::kSending) {
        return;
    }
    entry->status = CEncoderStackEntry::kTimeout;
    NotifyChanged(m_nCurrent);
    // A steered page concerns one channel only. Working on a copy lets that channel replace the
    // list here without changing m_channels for the pages that follow.
    std::vector<CRtTrcInfo*> channels = m_channels;
    if (auto* steered = dynamic_cast<CRtTrcInfo*>(entry->steered); steered != nullptr) {
        channels = {steered};
    }
    for (CRtTrcInfo* trc : channels) {
        // Only channels still in encoder mode go back to idle; one that has changed to another
        // mode meanwhile is left as it is.
        if (trc->GetTransmitState().m_nState == kModeEncoder) {
            SetChannelMode(*trc, 0, kModeEncoder);
        }
    }
    SendNext();
}

void CEncoderCallStack::OnTransmitEnded(CCardDef* channel) {
    m_watchdog.Stop();
    CEncoderStackEntry* entry = GetAt(m_nCurrent);
    if (entry == nullptr || entry->status != CEncoderStackEntry::kSending) {
        return;
    }
    EncoderHistoryHost().AddEntry(*entry, channel);
    ConfirmChannel(false);
}

void CEncoderCallStack::OnPageSent(CCardDef* channel) {
    m_watchdog.Stop();
    CEncoderStackEntry* entry = GetAt(m_nCurrent);
    if (entry == nullptr || entry->status != CEncoderStackEntry::kSending) {
        return;
    }
    EncoderHistoryHost().AddEntry(*entry, channel);
    if (!entry->stacked) {
        return;  // the channel's end of transmit confirms it
    }
    if (auto* trc = dynamic_cast<CRtTrcInfo*>(channel); trc != nullptr) {
        // The channel becomes idle without a notice to its keys, as the announced mode is 0.
        SetChannelMode(*trc, 0, 0);
    }
    ConfirmChannel(true);
}

void CEncoderCallStack::ConfirmChannel(bool afterTalkDelay) {
    CEncoderStackEntry& entry = *GetAt(m_nCurrent);
    // One report per channel is awaited. With pending at 3, the first two reports lower it to 2
    // and 1 and restart the watchdog; the third finds 1 and completes the page.
    if (entry.pending-- > 1) {
        StartWatchdog();
        return;
    }
    entry.pending = 0;
    entry.status = CEncoderStackEntry::kSent;
    NotifyChanged(m_nCurrent);
    // Only a page confirmed by OnPageSent waits for the delay. After an end of transmit the next
    // page starts at once.
    if (afterTalkDelay && m_nInterPageDelay != 0) {
        // A delay under 100 ms waits for the next tick: the next page never
        // leaves sooner than the channel asked for.
        m_interPageTimer.Start(std::max<int32_t>(1, m_nInterPageDelay / 100), [this] { SendNext(); });
        return;
    }
    SendNext();
}

// --- the stacking rule ---

int CEncoderCallStack::CanStack(int index) const {
    const CEncoderStackEntry* entry = GetAt(index);
    const CEncoderStackEntry* next = nullptr;
    for (int i = index + 1; i < GetCount() && next == nullptr; ++i) {
        const CEncoderStackEntry* candidate = GetAt(i);
        if (candidate != nullptr && candidate->status == CEncoderStackEntry::kStacked) {
            next = candidate;
        }
    }
    // The last stacked entry has no successor, so it is never sent as stacked and its channels end
    // normally.
    if (entry == nullptr || next == nullptr || entry->owner == nullptr || next->owner == nullptr) {
        return -1;
    }
    const CEncoderSingleButton* first = entry->owner->SingleButton();
    const CEncoderSingleButton* second = next->owner->SingleButton();
    // Pages whose keys steer differently cannot share a transmission. A page without such a key
    // passes this test and is judged by the channels below.
    if (first != nullptr && second != nullptr && !first->SameSteering(*second)) {
        return -1;
    }
    const bool firstSteered = IsTrcSteered(*entry->owner);
    const bool secondSteered = IsTrcSteered(*next->owner);
    // Both keys steer the same way here, so the first key's delay serves for the pair.
    if (firstSteered && secondSteered) {
        return first->GetInterPageDelay(TheCardTable());
    }
    // At most one page is steered to a TRC from here on, and its channel has to be among the
    // listed ones.
    if (HasChannels()) {
        CEncoderPageOwner* steered = nullptr;
        if (firstSteered) {
            steered = entry->owner;
        } else if (secondSteered) {
            steered = next->owner;
        }
        return ChannelsInterPageDelay(steered);
    }
    return -1;
}

int CEncoderCallStack::ChannelsInterPageDelay(CEncoderPageOwner* steered) const {
    uint32_t delay = 0;
    for (const CRtTrcInfo* trc : m_channels) {
        // The slowest channel decides: delays of 200, 500 and 0 give 500.
        delay = std::max(delay, InterPageDelayOf(trc));
    }
    if (steered != nullptr) {
        if (const auto* own = dynamic_cast<const CRtTrcInfo*>(steered->SteeredTrc()); own != nullptr) {
            const CCardDef* backup = GetLinkedCard(own);
            const bool listed = std::ranges::any_of(m_channels, [&](const CRtTrcInfo* trc) {
                return trc == own || (backup != nullptr && trc == backup);
            });
            // A steered channel counts as listed through its backup card too. If neither is in the
            // list, the two pages would go to different channels, so they are not stacked.
            if (!listed) {
                return -1;
            }
        }
    }
    return static_cast<int>(delay);
}

// --- live DTMF ---

void CEncoderCallStack::StartLiveDtmf(CEncoderPageOwner* owner) {
    m_liveMaxTimer.Stop();
    m_liveInterDigitTimer.Stop();
    // An open sequence has to be ended before m_live is overwritten, because its packet is built
    // from m_live and its owner.
    if (m_pLiveOwner != nullptr && HasChannels() && m_live.status != CEncoderStackEntry::kInvalid) {
        EndLiveDtmf();
    }
    // The first character holds the digit and the second the phase of the sequence. The invalid
    // state stands for a sequence that is not open.
    m_live = CEncoderStackEntry(owner, std::string(2, kLiveEnd));
    m_live.status = CEncoderStackEntry::kInvalid;
    m_pLiveOwner = owner;
}

void CEncoderCallStack::SendLive() {
    if (m_pLiveOwner != nullptr) {
        m_pLiveOwner->SendPage(m_live);
    }
}

void CEncoderCallStack::LiveDigitDown(int digit) {
    if (m_pLiveOwner == nullptr) {
        return;
    }
    CKeyPressHndlr* handler = &m_pLiveOwner->PageHandler();
    const bool idle = m_live.status == CEncoderStackEntry::kInvalid;
    // Only the digit that opens a sequence can be turned away here; later digits belong to a
    // sequence that has already taken the transmitter.
    if (idle && (IsSending() || (TransmitOwner() != nullptr && TransmitOwner() != handler))) {
        ShowOperatorMessage(IsSending() ? OperatorMessageId::StackSending : OperatorMessageId::Transmitting);
        NotifyHandlers(FunctionTypeId::EncoderEntryDisplay, EncoderEvent::Clear, 0, this);
        return;
    }
    m_liveMaxTimer.Stop();
    m_liveInterDigitTimer.Stop();
    SetTransmitOwner(handler);
    m_live.code[0] = static_cast<char>(digit);
    m_live.status = CEncoderStackEntry::kStacked;
    if (m_live.code[1] != kLiveEnd) {
        m_live.code[1] = kLiveDigit;
    } else {
        m_live.code[1] = kLiveFirstDigit;
        // The channels are collected with the first digit and kept for the following ones, so a
        // changed selection does not split a running sequence.
        BuildChannelList();
    }
    if (m_pLiveOwner->SendPage(m_live) != 0 && m_live.status == CEncoderStackEntry::kSending) {
        const CEncoderFormatDTMFLive* format = LiveFormat(m_pLiveOwner);
        if (format != nullptr && format->m_wMaxDuration != 0) {
            // When the maximum duration runs out, the digit is released just as if the operator
            // had let go. A setting of 3 gives 30 ticks, which is three seconds.
            m_liveMaxTimer.Start(format->m_wMaxDuration * 10, [this] { LiveDigitUp(); });
        }
        return;
    }
    // No channel took the digit: the sequence is back where it was before
    // the press, so its release sends nothing either.
    m_live.code[1] = kLiveEnd;
    m_live.status = CEncoderStackEntry::kInvalid;
    m_live.pending = 0;
    NotifyHandlers(FunctionTypeId::EncoderEntryDisplay, EncoderEvent::Clear, 0, this);
    if (TransmitOwner() == handler) {
        SetTransmitOwner(nullptr);
    }
}

void CEncoderCallStack::LiveDigitUp() {
    if (m_pLiveOwner == nullptr || m_live.status == CEncoderStackEntry::kInvalid) {
        return;
    }
    // Another key owns the transmitter now, so this release must not send into its transmission.
    if (TransmitOwner() != nullptr && TransmitOwner() != &m_pLiveOwner->PageHandler()) {
        return;
    }
    m_liveMaxTimer.Stop();
    m_liveInterDigitTimer.Stop();
    const char previous = m_live.code[1];
    // A digit that is down gets a release. A second release without a new digit, such as the
    // operator's after the maximum duration ran out, sends the end instead.
    m_live.code[1] = previous == kLiveFirstDigit || previous == kLiveDigit ? kLiveRelease : kLiveEnd;
    std::this_thread::sleep_for(kLiveReleaseWait);
    SendLive();
    const CEncoderFormatDTMFLive* format = LiveFormat(m_pLiveOwner);
    if (format != nullptr && format->m_wInterDigitTimeout != 0) {
        m_liveInterDigitTimer.Start(format->m_wInterDigitTimeout * 10, [this] {
            // The sequence is still open here, so StartLiveDtmf first ends it on the channels and
            // then prepares a new one for the same owner.
            StartLiveDtmf(m_pLiveOwner);
            NotifyHandlers(FunctionTypeId::EncoderEntryDisplay, EncoderEvent::Clear, 1, this);
        });
    }
}

void CEncoderCallStack::EndLiveDtmf() {
    m_live.code[1] = kLiveEnd;
    SendLive();
    std::this_thread::sleep_for(kLiveEndWait);
    // In demo mode the channels still in live mode are set back to idle here, with a notice to
    // their keys.
    if (InDemoMode()) {
        for (CRtTrcInfo* trc : m_channels) {
            if (trc->GetTransmitState().m_nState == kModeLive) {
                SetChannelMode(*trc, 0, kModeLive);
            }
        }
    }
    m_live.status = CEncoderStackEntry::kInvalid;
    m_live.pending = 0;
    if (m_pLiveOwner != nullptr && TransmitOwner() == &m_pLiveOwner->PageHandler()) {
        SetTransmitOwner(nullptr);
    }
}

void CEncoderCallStack::OnLiveTransmitOff() {
    m_liveMaxTimer.Stop();
    m_liveInterDigitTimer.Stop();
    // A pending count means the sequence was still under way. It is closed in memory only, and no
    // end is sent.
    if (m_live.pending != 0) {
        m_live.code[1] = kLiveEnd;
        m_live.status = CEncoderStackEntry::kInvalid;
        m_live.pending = 0;
        NotifyHandlers(FunctionTypeId::EncoderEntryDisplay, EncoderEvent::Clear, 1, this);
    }
    if (m_pLiveOwner != nullptr && TransmitOwner() == &m_pLiveOwner->PageHandler()) {
        SetTransmitOwner(nullptr);
    }
}

void CEncoderCallStack::AbandonLiveDigit() {
    m_liveMaxTimer.Stop();
    m_liveInterDigitTimer.Stop();
    if (m_pLiveOwner == nullptr || m_live.status == CEncoderStackEntry::kInvalid) {
        return;
    }
    // A digit still held is released before the end is sent. ForgetOwner calls this before it
    // clears m_pLiveOwner, because SendLive does nothing without an owner.
    if (m_live.code[1] == kLiveFirstDigit || m_live.code[1] == kLiveDigit) {
        m_live.code[1] = kLiveRelease;
        SendLive();
    }
    EndLiveDtmf();
}

void CEncoderCallStack::Tick() {
    m_liveInterDigitTimer.Tick();
    m_liveMaxTimer.Tick();
    m_watchdog.Tick();
    m_timeoutTimer.Tick();
    // Ticked after the watchdog, so a watchdog started for the page this timer sends does not lose
    // a tenth in the same pass.
    m_interPageTimer.Tick();
}

void CEncoderCallStack::NotifyChanged(int index) {
    NotifyHandlers(FunctionTypeId::EncoderStack, EncoderEvent::StackChanged, index, GetAt(index));
}

void CEncoderCallStack::NotifyTransmitState(int state) {
    NotifyHandlers(FunctionTypeId::EncoderSend, kTransmitStateKind, state, this);
}
