#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "model/CCardArray.h"
#include "model/CardOpcodes.h"
#include "runtime/core/app/CPositionRuntime.h"
#include "runtime/keys/core/CEncoderTimer.h"
#include "runtime/keys/paging/CEncoderStackEntry.h"

class CCardDef;
class CEncoderPageOwner;
class CKeyPressHndlr;
class CRtTrcInfo;

// The position's paging queue: the pages the operator stacked, sent one
// after the other on the selected channels (or a single-button key's
// steered TRC), each followed until its channels confirm it, with a
// watchdog, an inter-page delay between pages that follow each other on
// the same channels, and a time-out that clears an idle stack. It also runs
// the live DTMF sequence of a DTMF Live format key. The encoder keys fill,
// send, show and clear it; every change is announced to them:
//   (31, 29, index, entry)  the entry at index changed state;
//   (31, 24, 2)             the stack was cleared (by the caller that cleared it);
//   (29, 0x4000, 0 or 1)    the Send keys: paging goes on (1) or is done (0);
//   (70, 24, 0) / (70, 24, 1) the entry display drops its last digit / its code.
// Nothing is sent but through an owner's SendPage, and only from an
// operator's action or the completion of the page before.
//
// One per position, kept in the position runtime (EncoderCallStack()). The
// five timers are ticked by the main frame's 100 ms step (Tick). Main
// thread only.
class CEncoderCallStack : public CRuntimePart {
public:
    static constexpr int kValueAdded = 16;
    static constexpr int kValueCleared = 2;
    static constexpr intptr_t kTransmitStateKind = 0x4000;
    static constexpr int kCapacity = 50;
    static constexpr int kSelectedChannelsMax = 256;
    static constexpr int32_t kNoTimeout = 36001;
    static constexpr int32_t kWatchdogTenths = 150;
    static constexpr int32_t kDemoWatchdogTenths = 10;
    static constexpr int32_t kModeEncoder = 32;
    static constexpr int32_t kModeLive = 64;
    // Live DTMF commands (the live entry's second code byte).
    static constexpr char kLiveEnd = CardSub::PagingEncoder::LiveEnd;
    static constexpr char kLiveFirstDigit = CardSub::PagingEncoder::LiveFirstDigit;
    static constexpr char kLiveDigit = CardSub::PagingEncoder::LiveNextDigit;
    static constexpr char kLiveRelease = CardSub::PagingEncoder::LiveReleased;

    CEncoderCallStack();
    ~CEncoderCallStack() override;
    CEncoderCallStack(const CEncoderCallStack&) = delete;
    CEncoderCallStack& operator=(const CEncoderCallStack&) = delete;

    // Empty, every timer stopped, no live sequence; nobody told.
    void Reset() override;

    // --- the entries ---

    // Appends the entry (the stack takes it); refused (0, the entry is
    // deleted) when 50 are in use and force is 0. 1 when appended.
    int Push(std::unique_ptr<CEncoderStackEntry> entry, bool force);
    // Deletes the last entry unless it is sending; 0 when empty or sending.
    int RemoveLast();
    // Deletes the entry at index unless absent or sending; later entries
    // move down one. The current index is not adjusted.
    int RemoveAt(int index);
    // Deletes every entry; the Send keys hear that paging is done.
    void Clear();
    int GetCount() const { return static_cast<int>(m_entries.size()); }
    CEncoderStackEntry* GetAt(int index) const;
    int GetCurrent() const { return m_nCurrent; }
    int IndexOf(const CEncoderStackEntry* entry) const;
    // Every entry of the owner (a key that goes) is left without one, the
    // live sequence ends when the owner runs it.
    void ForgetOwner(const CEncoderPageOwner* owner);

    // --- the time-out of an idle stack ---

    void SetTimeout(int seconds);
    // 0 seconds switches the time-out off; else it is taken when longer
    // than what the timer still has to run.
    void ExtendTimeout(int seconds);
    void RestartTimeout();
    void StopTimeout();
    int32_t GetTimeoutTenths() const { return m_nTimeout; }

    // --- sending ---

    // Starts the next stacked page (with restart: from the first entry). 1
    // when a page is now sending.
    int SendFrom(bool restart);
    // SendFrom without restart; when nothing more is sent the Send keys
    // hear that paging is done and the transmit owner is cleared.
    void SendNext();
    // The Send key was let go: the pages not started yet are aborted.
    void AbortRest();
    // Every entry not stacked is stacked again, the sent ones included.
    void RequeueAll();
    // The first stacked entry after the current one; -1 when none.
    int NextQueued() const;
    bool IsSending() const;
    // Not sending, and some entry was sent.
    bool HasSent() const;
    // Not sending, and some entry was not sent.
    bool HasUnsent() const;
    bool HasChannels() const { return !m_channels.empty(); }
    // The selected channels become the channels pages go out on.
    void BuildChannelList();
    void ClearChannelList() { m_channels.clear(); }
    const std::vector<CRtTrcInfo*>& Channels() const { return m_channels; }
    // The inter-page timer runs (a stacked page waits for its turn).
    bool IsInterPageWaiting() const { return m_interPageTimer.IsArmed(); }
    int32_t GetInterPageDelay() const { return m_nInterPageDelay; }

    // A channel keyed for a page stopped transmitting (transmit family).
    void OnTransmitEnded(CCardDef* channel);
    // A channel keyed by this position reported its talk delay ended.
    void OnPageSent(CCardDef* channel);

    // The stacking rule: whether the page at index may be followed on the
    // same channels by the next stacked page; that page then waits the
    // returned delay in ms. -1 when not.
    int CanStack(int index) const;
    // The largest inter-page delay among the selected channels (0 when none
    // has one); -1 when the steered owner's TRC is not among them.
    int ChannelsInterPageDelay(CEncoderPageOwner* steered) const;

    // The Send key `sendKey` holds the position's transmit while it runs
    // the stack; ReleaseTransmit lets go of it (only of a transmit the
    // stack's Send key took, never of another family's).
    void TakeTransmit(CKeyPressHndlr* sendKey);
    void ReleaseTransmit();
    // A key handler that goes: it no longer holds the stack's transmit.
    void ForgetHandler(const CKeyPressHndlr* handler);

    // --- live DTMF ---

    // The DTMF Live format key `owner` takes the keypad (null: none); a
    // running sequence ends first.
    void StartLiveDtmf(CEncoderPageOwner* owner);
    void LiveDigitDown(int digit);
    void LiveDigitUp();
    void EndLiveDtmf();
    void OnLiveTransmitOff();
    // The key that holds a live digit goes: the digit is let go (release)
    // and the sequence ended.
    void AbandonLiveDigit();
    bool IsLiveActive() const { return m_pLiveOwner != nullptr; }
    CEncoderPageOwner* GetLiveOwner() const { return m_pLiveOwner; }
    const CEncoderStackEntry& LiveEntry() const { return m_live; }

    // The main frame's 100 ms step: live inter-digit, live maximum,
    // watchdog, time-out and inter-page timers, in that order.
    void Tick();

private:
    void NotifyChanged(int index);
    void NotifyTransmitState(int state);
    void StartWatchdog();
    void OnWatchdog();
    void OnTimeout();
    void ClearOwnerTransmit(const CEncoderPageOwner* owner);
    void AfterStackEmptied();
    // Decrements the current page's pending count; at the last channel the
    // page is sent and `next` runs, else the watchdog starts again.
    void ConfirmChannel(bool afterTalkDelay);
    void SendLive();

    std::vector<std::unique_ptr<CEncoderStackEntry>> m_entries;
    int m_nCurrent = -1;
    int32_t m_nInterPageDelay = 0;
    int32_t m_nTimeout = kNoTimeout;
    std::vector<CRtTrcInfo*> m_channels;  // not owned
    // The selected channels' cards while the channel list is built, kept
    // from one press to the next so that no press allocates it.
    CCardArray m_selected{kSelectedChannelsMax};
    CEncoderStackEntry m_live;
    CEncoderPageOwner* m_pLiveOwner = nullptr;    // not owned
    CKeyPressHndlr* m_pTransmitHolder = nullptr;  // not owned
    CEncoderTimer m_interPageTimer;
    CEncoderTimer m_timeoutTimer;
    CEncoderTimer m_watchdog;
    CEncoderTimer m_liveMaxTimer;
    CEncoderTimer m_liveInterDigitTimer;
};

// The position's call stack, kept in the position runtime.
CEncoderCallStack& EncoderCallStack();
