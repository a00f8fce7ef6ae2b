/*
 * Keys and unkeys radio channels and moves their request state on as busy reports arrive. A press
 * or release passes CanPress, then TransmitOnChannel builds a packet, decides from the channel's
 * state whether it may go, records the new state and sends it; TransmitOnChannels does this for a
 * list and packs the packets into one. Later UpdateChannelTransmitState reads the card's busy
 * report and turns key sent into keyed or idle, or asks a waiting owner to key again. Whoever
 * writes a channel's state also copies it to the backup, so that both agree.
 */
#include "runtime/keys/radio/CTransmitBaseHndlr.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <map>
#include <memory>
#include <string>

#include "model/CCardArray.h"
#include "model/CData.h"
#include "model/CardOpcodes.h"
#include "model/FunctionTypeIds.h"
#include "model/HandlerEvents.h"
#include "model/NotificationIds.h"
#include "model/OperatorMessageIds.h"
#include "model/RuntimeServices.h"
#include "model/cards/CFreqInfo.h"
#include "model/cards/CRtCardDef.h"
#include "model/functions/CAlert.h"
#include "platform/CardPacket.h"
#include "platform/TickCount.h"
#include "runtime/core/app/CPositionRuntime.h"
#include "runtime/core/app/CPositionState.h"
#include "runtime/core/app/RuntimeGlobals.h"
#include "runtime/core/cards/CCardTable.h"
#include "runtime/core/cards/CKeyHandlerHost.h"
#include "runtime/core/cards/CRtPicInfo.h"
#include "runtime/core/cards/CRtTrcInfo.h"
#include "runtime/core/device/CPacketSender.h"
#include "runtime/core/threads/CTimedObj.h"
#include "runtime/core/threads/CTimedObjList.h"
#include "runtime/keys/core/CCaptionStatusStack.h"
#include "runtime/keys/core/CKeyFamilyHost.h"
#include "runtime/keys/core/CMainFrameHost.h"
#include "runtime/keys/core/CPhonePatchHost.h"
#include "runtime/keys/core/ChannelChecks.h"
#include "runtime/keys/core/DemoChannelBusy.h"
#include "runtime/keys/core/OperatorMessages.h"
#include "runtime/keys/core/OwnPositionCard.h"
#include "runtime/keys/radio/TransmitOwnership.h"

IMPLEMENT_SERIAL_CLASS(CTransmitBaseHndlr, CKeyPressHndlr, 0)

namespace {

constexpr uint16_t kAlertTimedToggle = 0;

// Channel events of the busy report.
constexpr intptr_t kOwnTransmit = 4;

// A Timed-Toggle alert keyed in Demo Mode ends after this long, as the card
// would end the tone.
constexpr float kDemoAlertSeconds = 2.0F;

// The circuit address of a TRC's channel (its card index).
uint16_t ChannelAddress(const CRtTrcInfo& trc) {
    return CardDataAddress(trc.m_card);
}

bool InDemoMode() {
    return ThePositionState().GetState() == PS_DEMO_MODE;
}

// The states ReleaseHeldTransmit has to end. Encoder page and live DTMF are left out, as is unkey
// sent, whose unkey has already gone.
bool IsKeyedState(int32_t state) {
    return state == CTransmitBaseHndlr::kKeySent || state == CTransmitBaseHndlr::kKeyed ||
           state == CTransmitBaseHndlr::kPhonePatchKeySent;
}

// Every TRC of the card table.
template <class Visit>
void ForEachTrc(Visit visit) {
    // A copy: a visit may change what the handlers hold, never the table.
    const CCardTable::CardIndexMap cards = TheCardTable().CardsByIndex();
    for (const auto& [index, card] : cards) {
        if (auto* trc = dynamic_cast<CRtTrcInfo*>(card)) {
            visit(*trc);
        }
    }
}

void PostNotification(uint32_t id, intptr_t param) {
    if (CNotificationHost* sink = TheNotificationHost()) {
        sink->PostNotification(id, param);
    }
}

// The Demo Mode release of Timed-Toggle alerts: one single-shot timer per
// channel that reports the channel free again. It holds only the card
// index, so a handler destroyed meanwhile is never called.
class CDemoAlertRelease {
public:
    void Start(uint16_t cardIndex) {
        // The index creates an empty slot on first use; the timer made for it is kept and started
        // again for later alerts on that channel.
        std::unique_ptr<CTimedObj>& timer = m_timers[cardIndex];
        if (!timer) {
            timer = std::make_unique<CTimedObj>();
            timer->SetCallback(
                [cardIndex](intptr_t) {
                    // The card is looked up when the timer fires, since the index may hold no TRC
                    // by then.
                    if (CRtTrcInfo* trc = CTransmitBaseHndlr::TrcAt(cardIndex)) {
                        ::SimulateDemoBusy(trc, 0);
                    }
                },
                0);
        }
        timer->Start(kDemoAlertSeconds, true);
    }

private:
    std::map<uint16_t, std::unique_ptr<CTimedObj>> m_timers;
};

CDemoAlertRelease& DemoAlertRelease() {
    // The timers leave the timer list when they go: the list must outlive
    // them, so it is made before them (statics go in reverse order).
    TheTimedObjList();
    static CDemoAlertRelease release;
    return release;
}

}  // namespace

CTransmitBaseHndlr::CTransmitBaseHndlr() = default;

CTransmitBaseHndlr::~CTransmitBaseHndlr() {
    // This has to come first: it finds the held channels by m_pHandler, which the walk below
    // clears.
    ReleaseHeldTransmit();
    if (TransmitOwner() == this) {
        SetTransmitOwner(nullptr);
    }
    ForEachTrc([this](CRtTrcInfo& trc) {
        CTrcTransmitState state = trc.GetTransmitState();
        // Channels that do not name this handler are left unwritten. The two owners are cleared
        // separately, because another handler may hold the other one.
        if (state.m_pHandler != this && state.m_pEipOwner != this) {
            return;
        }
        if (state.m_pHandler == this) {
            state.m_pHandler = nullptr;
        }
        if (state.m_pEipOwner == this) {
            state.m_pEipOwner = nullptr;
        }
        trc.SetTransmitState(state);
        trc.CopyTransmitStateToBackup();
    });
}

void CTransmitBaseHndlr::ReleaseHeldTransmit() {
    if (m_pRtFunction == nullptr) {
        return;
    }
    bool released = false;
    ForEachTrc([this, &released](CRtTrcInfo& trc) {
        const CTrcTransmitState state = trc.GetTransmitState();
        if (state.m_pHandler != this || !IsKeyedState(state.m_nState)) {
            return;
        }
        // The derived part is already destroyed when this runs from the destructor, so the packet
        // comes from this class's own builder and not from a derived PrepareCommand.
        if (BuildUnkeyPacket(&trc, OwnAudioSlot()) != 0) {
            SendCommands();
        }
        // Sets unkey sent with no owner, so the card's next busy report completes the release
        // without calling back into this handler.
        SetChannelTransmitState(0, &trc, 0);
        released = true;
    });
    // The status bar and caption are ended once for the whole walk, and left alone when nothing
    // was held.
    if (released) {
        m_nOn = 0;
        UpdateTransmitCount(0, 0, nullptr);
    }
}

int CTransmitBaseHndlr::CanPress(int& event) {
    if (CKeyPressHndlr::CanPress(event) == 0) {
        // The operator let go of the key even when its release cannot act
        // (its card failed, say): it shows released.
        if (event == 0) {
            ShowKeyReleased();
        }
        return 0;
    }
    // Releases and latching presses skip the guard and do not restart it.
    if (event != 0 && event != -1) {
        const uint32_t now = GetTickCount32();
        // After a press accepted at tick 1000, one at 1249 is refused and one at 1250 goes
        // through. A refused press leaves m_dwLastPress alone, so the window runs from the
        // accepted one. A tick count that has wrapped below the last press lets the press through.
        if (m_bPressSeen && now >= m_dwLastPress && now - m_dwLastPress < kPressGuardMs) {
            return 0;
        }
        m_dwLastPress = now;
        // Tells "no press yet" from a press at tick 0; without it a first press within 250 ms of
        // tick 0 would be dropped.
        m_bPressSeen = true;
    }
    return 1;
}

void CTransmitBaseHndlr::OnTransmitRequest(CCardDef* trc) {
    // Only a key still held keys again; one let go of meanwhile (its
    // release refused, say, while the card was down) gives the channel up.
    if (m_nOn == 0) {
        if (auto* card = dynamic_cast<CRtTrcInfo*>(trc)) {
            CTrcTransmitState state = card->GetTransmitState();
            // The channel is given up only if this handler still owns it; another owner's claim
            // stays.
            if (state.m_pHandler == this) {
                state.m_pHandler = nullptr;
                card->SetTransmitState(state);
                card->CopyTransmitStateToBackup();
            }
        }
        return;
    }
    TransmitOnChannel(trc, 1, 0, 0);
}

// With this default a list transmit copies no bytes for an entry, so a handler whose packets go
// into a list must override it.
int CTransmitBaseHndlr::GetCommandLength(int /*keyFlag*/) {
    return 0;
}

int CTransmitBaseHndlr::TransmitOnChannel(CCardDef* card, int keyFlag, int count, int hold) {
    auto* trc = dynamic_cast<CRtTrcInfo*>(card);
    if (trc == nullptr) {
        // Nothing to key; a release finds nothing held either.
        if (keyFlag != 0) {
            ShowOperatorMessage(OperatorMessageId::ChannelFailed);
        }
        return 0;
    }
    CKeyHandlerHost* services = Runtime().Service<CKeyHandlerHost>().Installed();
    const char letter = services != nullptr ? services->GetPositionLetter() : 0;
    // A position letter of 0 means none is known; the test keeps it from matching a patch group of
    // 0.
    const bool conferenced = letter != 0 && trc->GetPatchGroup() == static_cast<uint8_t>(letter);
    // With hold set, TransmitOnChannels has already told the telephone lines for the whole list.
    if (!conferenced && !IsTimedToggleAlert(this) && hold == 0) {
        TellTransmitKey(keyFlag);
    }
    // Done before the outcome is known, so the count display ends even when the release is refused
    // below.
    if (keyFlag == 0 && count != 0) {
        UpdateTransmitCount(0, 0, nullptr);
    }
    // Both tests are needed: a nonzero answer from PrepareCommand without a packet in the buffer
    // counts as not prepared.
    const bool prepared = PrepareCommand(CardIndexOf(trc), keyFlag) != 0 && GetCurrentPacket() != nullptr;
    int phonePatch = 0;
    bool settled = false;
    if (keyFlag != 0) {
        phonePatch = KeyFamilyHost().SendPatchTransmit(trc);
        // A transmit taken by the phone patch does not wait for the last unkey to settle; other
        // keys wait for IsUnkeySettled.
        settled = phonePatch != 0 || IsUnkeySettled(trc);
    }
    const CTrcTransmitState state = trc->GetTransmitState();
    bool proceed = false;
    if (prepared) {
        if (keyFlag != 0) {
            // A channel at key sent or keyed refuses a second key. One at unkey sent accepts it
            // once settled, so an unkey the card did not confirm blocks the channel for about a
            // second and no longer.
            proceed = state.m_nState == kIdle || (state.m_nState == kUnkeySent && settled);
        } else {
            // A release passes when no other handler owns the channel and it is not yet marked
            // released. After one release m_nTransmitting is 1 and the state is unkey sent, so a
            // repeated release sends nothing.
            proceed = (state.m_pHandler == nullptr || state.m_pHandler == this) &&
                      (state.m_nTransmitting == 0 || state.m_nState == kKeySent || state.m_nState == kKeyed);
        }
        // EIP Alert keys go ahead whatever the tests above gave.
        proceed = proceed || IsEipAlertHndlr(this);
    }
    if (proceed) {
        // Recorded before the packet goes, because a busy report turns only a channel already at
        // key sent into keyed.
        SetChannelTransmitState(keyFlag, trc, phonePatch);
        if (hold == 0) {
            SendCommands();
        }
        if (count != 0) {
            UpdateTransmitCount(keyFlag, 1, trc);
        }
        if (InDemoMode()) {
            SimulateDemoBusy(trc, keyFlag);
        }
        return 1;
    }
    if (keyFlag != 0) {
        ShowOperatorMessage(OperatorMessageId::Transmitting);
        return 0;
    }
    // No unkey packet could be built, but this handler still owns the channel: ownership is
    // dropped and the request state stays as it was. The answer is 1 with an empty packet buffer,
    // which the list walk checks for.
    if (!prepared && state.m_pHandler == this) {
        CTrcTransmitState cleared = state;
        cleared.m_pHandler = nullptr;
        cleared.m_nTransmitting = 1;
        trc->SetTransmitState(cleared);
        trc->CopyTransmitStateToBackup();
        return 1;
    }
    return 0;
}

int CTransmitBaseHndlr::TellTransmitKey(int keyFlag) {
    if (m_bTransmitKeyTold) {
        return 0;
    }
    // Outside a key event this stores false, so calls made there reach the telephone lines every
    // time.
    m_bTransmitKeyTold = m_bInKeyEvent;
    return KeyFamilyHost().OnTransmitKey(keyFlag);
}

CTransmitBaseHndlr::CKeyEventTold::CKeyEventTold(CTransmitBaseHndlr& handler)
    : m_handler(handler), m_bOuter(!handler.m_bInKeyEvent) {
    // An inner guard changes nothing here or in its destructor, so the record lasts until the
    // outermost one ends.
    if (m_bOuter) {
        m_handler.m_bInKeyEvent = true;
        m_handler.m_bTransmitKeyTold = false;
    }
}

CTransmitBaseHndlr::CKeyEventTold::~CKeyEventTold() {
    if (m_bOuter) {
        m_handler.m_bInKeyEvent = false;
        m_handler.m_bTransmitKeyTold = false;
    }
}

int CTransmitBaseHndlr::TransmitOnChannels(CCardArray& list, int keyFlag, int count, int preTested) {
    bool refused = false;
    if (preTested == 0) {
        // Set before CanPress, so that a refused release can still end with the key shown
        // released. CanPress gets a copy because it may change the event, while keyFlag must stay
        // as asked.
        m_nOn = keyFlag;
        int event = keyFlag;
        refused = CanPress(event) == 0;
    }
    int keyed = 0;
    if (!refused) {
        // Also done for a release, so that the test at the end finds this handler as owner and
        // clears it.
        SetTransmitOwner(this);
        auto* first = dynamic_cast<CCardDef*>(list.GetAt(0));
        auto* second = dynamic_cast<CCardDef*>(list.GetAt(1));
        // With no second card there is at most one channel. It is keyed directly with count passed
        // on, so the caption can show its frequency name.
        if (second == nullptr) {
            keyed = first != nullptr ? TransmitOnChannel(first, keyFlag, count, 0) : 0;
            if (keyFlag != 0 && keyed == 0 && IsTimedToggleAlert(this)) {
                ShowKeyReleased();
            }
        } else {
            int walked = 0;
            if (count != 0 && keyFlag != 0) {
                UpdateStatusBar(kPaneTransmitCount, Runtime().PositionState().GetTransmitCount(), 0);
            }
            // Monitor keys send a packet of their own for each channel instead of a list transmit.
            // Count is 0 here because the count is raised once after the walk.
            if (IsMonitorHndlr(this)) {
                for (int i = 0; auto* card = dynamic_cast<CCardDef*>(list.GetAt(i)); ++i) {
                    ++walked;
                    keyed += TransmitOnChannel(card, keyFlag, 0, 0);
                }
            } else {
                // Told once for the list; the calls below pass hold, which makes TransmitOnChannel
                // skip it.
                TellTransmitKey(keyFlag);
                // The packets are gathered here because each PrepareCommand builds in the same
                // handler buffer. Starting from zeros, an entry shorter than 30 bytes is padded
                // with zeros.
                std::array<uint8_t, kListPayloadSize> payload{};
                size_t packed = 0;
                uint8_t subtype = CardSub::ListTransmit::Unkey;
                for (int i = 0; auto* card = dynamic_cast<CCardDef*>(list.GetAt(i)); ++i) {
                    ++walked;
                    // The size test comes first: once eight entries are packed, further channels
                    // are not passed to TransmitOnChannel, so their state is not marked as keyed
                    // without a packet to key them.
                    if (packed >= kListEntries || TransmitOnChannel(card, keyFlag, 0, 1) == 0) {
                        continue;
                    }
                    // A release that only let go of a channel never keyed
                    // (nothing to unkey) built no packet: no entry for it.
                    const uint8_t* entry = GetCurrentPacket();
                    if (entry == nullptr) {
                        continue;
                    }
                    // A negative length becomes 0 and one over 30 is cut, so an entry cannot run
                    // into the next. Entry 2 starts at byte 1 + 2 * 30 = 61, and eight entries end
                    // at byte 241, the payload size.
                    const size_t length = std::min<size_t>(
                        static_cast<size_t>(std::max(GetCommandLength(keyFlag), 0)), kListEntrySize);
                    std::memcpy(payload.data() + 1 + packed * kListEntrySize, entry, length);
                    // For a key the list takes its subtype from byte 4 of the first packed packet;
                    // a release keeps the Unkey subtype.
                    if (packed == 0 && keyFlag != 0) {
                        subtype = entry[4];
                    }
                    ++packed;
                }
                if (packed > 0) {
                    payload[0] = static_cast<uint8_t>(packed);
                    uint8_t* packet =
                        NewPacketTo(kAddrAllCards, CardOp::ListTransmit, subtype, kListPayloadSize);
                    std::memcpy(packet + CardPacket::kHeaderSize, payload.data(), payload.size());
                    SendCommands();
                }
                keyed = static_cast<int>(packed);
            }
            if (keyFlag != 0 && keyed == 0 && IsTimedToggleAlert(this)) {
                ShowKeyReleased();
            }
            // No card is passed, so on a key the status bar count grows but the caption is left
            // alone.
            if (count != 0) {
                UpdateTransmitCount(keyFlag, walked, nullptr);
            }
        }
    }
    // Outside the refusal test on purpose: a refused release by the current owner must still free
    // the position for other keys.
    if (keyFlag == 0 && TransmitOwner() == this) {
        SetTransmitOwner(nullptr);
        UpdateTransmitCount(0, 0, nullptr);
    }
    return keyed;
}

int CTransmitBaseHndlr::GetTransmitCode(int pressMode, CTransmitBaseHndlr* handler, CCardArray* list) {
    if (handler == nullptr) {
        return OperatorMessageId::ChannelFailed;
    }
    const int kind = handler->GetBindingKind();
    // Keys bound to channel cell control pass here without a channel check.
    if (handler->m_pFunctionData != nullptr && kind == BIND_CHANNEL_CELL_CONTROL) {
        return 0;
    }
    if (handler->m_pFunctionData == nullptr || kind == BIND_SELECTED_CHANNEL) {
        // A handler without function data uses the helper list even when a list is passed in;
        // otherwise the caller's list is preferred to the key's own.
        CCardArray& cards = handler->m_pFunctionData == nullptr ? HelperTransmitList()
                            : list != nullptr                   ? *list
                                                                : KeyTransmitList();
        if (TransmitOwner() != nullptr && TransmitOwner() != handler) {
            return OperatorMessageId::Transmitting;
        }
        // The list is rebuilt on a press only. A release finds it as the press left it, so it can
        // unkey the channels that were keyed even if the selection has changed since.
        if (pressMode == 1 || pressMode == -1) {
            return BuildSelectedChannelList(cards, true);
        }
        return 0;
    }
    int cardType = 0;
    CCardDef* trc = handler->GetTrcCard(&cardType);
    // Stored even when null, so the handler does not keep a card from an earlier press.
    handler->m_pCurrentCard = trc;
    int code = 0;
    if (trc != nullptr) {
        code = CheckChannelUsable(trc);
    } else {
        code = cardType == kCardTypeTri ? OperatorMessageId::ReceiveOnly : OperatorMessageId::ChannelFailed;
    }
    // A channel in use is no obstacle to a release. For a press the code is dropped when the phone
    // patch or an EIP owner holds the channel, unless the key is itself an EIP Alert.
    if (code == OperatorMessageId::Transmitting && trc != nullptr) {
        if (pressMode == 0) {
            return 0;
        }
        // The unchecked cast relies on GetTrcCard giving either null or a CRtTrcInfo.
        const CTrcTransmitState state = static_cast<CRtTrcInfo*>(trc)->GetTransmitState();
        CKeyFamilyHost& later = KeyFamilyHost();
        const bool patchHolds =
            later.IsPhonePatchHndlr(state.m_pHandler) || later.IsPhonePatchHndlr(TransmitOwner());
        const bool eipHolds = state.m_pEipOwner != nullptr;
        if ((patchHolds || eipHolds) && !IsEipAlertHndlr(handler)) {
            return 0;
        }
    }
    return code;
}

int CTransmitBaseHndlr::AcceptCode(int code, int show) {
    const bool accepted = code == 0 || code == kMsgTransmitAccepted;
    if (show != 0) {
        if (accepted) {
            // Shown once the press's packet has gone.
            ShowAcceptedPressMessage(code);
        } else {
            ShowOperatorMessage(code);
        }
    }
    return accepted ? 1 : 0;
}

int CTransmitBaseHndlr::BuildUnkeyPacket(CCardDef* card, uint8_t audioSlot) {
    auto* trc = dynamic_cast<CRtTrcInfo*>(card);
    if (trc == nullptr || trc->GetTransmitStateWord() == kIdle) {
        // The qualified call bypasses a derived PrepareCommand, which might build a packet for
        // card 0.
        CFunctionHndlr::PrepareCommand(0, 0);
        return 0;
    }
    // 3 bytes: the priority flag, 0, the audio slot.
    TakePacket(OwnCardPacket(CardDataAddress(trc->m_card), CardOp::Unkey, 0, {PriorityFlag(), 0, audioSlot}));
    return 1;
}

void CTransmitBaseHndlr::SetChannelTransmitState(int keyFlag, CCardDef* card, int phonePatch) {
    auto* trc = dynamic_cast<CRtTrcInfo*>(card);
    if (trc == nullptr) {
        return;
    }
    // A copy is changed and written back whole, so the fields not named here, such as the EIP
    // owner, keep their values.
    CTrcTransmitState state = trc->GetTransmitState();
    if (keyFlag != 0) {
        state.m_pHandler = this;
        state.m_nTransmitting = 0;
        state.m_nState = phonePatch != 0 ? kPhonePatchKeySent : kKeySent;
    } else {
        state.m_nState = kUnkeySent;
        state.m_nTransmitting = 1;
        state.m_pHandler = nullptr;
        // IsUnkeySettled measures from this tick; a key leaves it untouched.
        state.m_dwTime = GetTickCount32();
    }
    trc->SetTransmitState(state);
    trc->CopyTransmitStateToBackup();
}

void CTransmitBaseHndlr::UpdateTransmitCount(int keyFlag, int n, CCardDef* card) {
    CCaptionStatusStack& caption = CaptionStatusStack();
    if (keyFlag == 0) {
        UpdateStatusBar(kPaneTransmitEnd, 0, 0);
        caption.SetFccText("");
        caption.SetFunctionStatus(kCaptionStatusFcc, 0, 0);
        return;
    }
    const int total = ThePositionState().AddTransmitCount(n);
    UpdateStatusBar(kPaneTransmitCount, total, 0);
    auto* trc = dynamic_cast<CRtTrcInfo*>(card);
    if (trc == nullptr) {
        return;
    }
    std::string name;
    // The lookup is one above the current frequency, so frequency 0 reads entry 1. Without an
    // entry the caption name is empty.
    if (const CFreqInfo* frequency = trc->GetFreqInfo(trc->GetFrequency() + 1)) {
        name = frequency->m_strName.substr(0, CCaptionStatusStack::kFccTextSize - 1);
    }
    caption.SetFccText(name);
    caption.SetFunctionStatus(kCaptionStatusFcc, 0, 1);
}

void CTransmitBaseHndlr::UpdateChannelTransmitState(uint16_t cardIndex) {
    CRtTrcInfo* trc = TrcAt(cardIndex);
    if (trc == nullptr) {
        return;
    }
    const int32_t kind = trc->GetBusyState();
    const bool own = trc->IsBusyFromThisPosition() != 0;
    const uint16_t address = ChannelAddress(*trc);
    CTrcTransmitState state = trc->GetTransmitState();
    // The old state and owner are kept apart because the copy is overwritten below while later
    // steps still depend on what they were.
    const int32_t before = state.m_nState;
    CKeyPressHndlr* owner = state.m_pHandler;
    const bool demo = InDemoMode();
    bool changed = false;
    switch (kind) {
        case 0: {
            NotifyByResource(address, StatusEvent::Busy, 0, 0, nullptr);
            if (trc->m_nLocalFreqChange == 0) {
                // Frequency plus one goes in the top byte and 1 in the lowest: frequency 2 gives
                // 0x03000001.
                const auto value =
                    static_cast<intptr_t>((static_cast<uint32_t>(trc->GetFrequency()) + 1) << 24 | 1);
                NotifyByResource(address, StatusEvent::FrequencyReport, 0, value, trc);
            }
            // The transmit that ended was not this position's. An idle channel that still has an
            // owner is one whose key lost to that transmit, so the owner is asked to key now;
            // without an owner the phone patch may. The return skips the write below, which would
            // put this older copy over the state the owner has just set.
            if (!own) {
                if (state.m_nState == kIdle && trc->IsTakenOver() == 0) {
                    if (owner != nullptr) {
                        owner->OnTransmitRequest(trc);
                    } else {
                        RequestPhonePatchRekey(trc);
                    }
                }
                return;
            }
            // A channel with an EIP owner keeps its request state when it falls free.
            if (state.m_pEipOwner == nullptr) {
                state.m_nState = kIdle;
            }
            // The end of the transmit is the end of a Timed-Toggle alert: its key is shown
            // released and its ownership dropped without a release by the operator.
            if (auto* alert = dynamic_cast<CTransmitBaseHndlr*>(owner);
                alert != nullptr && IsTimedToggleAlert(alert)) {
                alert->ShowKeyReleased();
                state.m_nTransmitting = 1;
                state.m_pHandler = nullptr;
                if (owner->GetBindingKind() == BIND_SELECTED_CHANNEL && TransmitOwner() == owner) {
                    SetTransmitOwner(nullptr);
                }
            }
            bool rekey = false;
            // A free report arriving while a key is still waiting must not cancel it, so the
            // request returns to key sent, also from the phone patch state. After an unkey the
            // phone patch may take the channel back.
            switch (before) {
                case kKeySent:
                case kPhonePatchKeySent:
                    state.m_nState = kKeySent;
                    state.m_nTransmitting = 0;
                    break;
                case kUnkeySent:
                    rekey = true;
                    break;
                default:
                    break;
            }
            trc->SetTransmitState(state);
            trc->CopyTransmitStateToBackup();
            // Asked only after the idle state is stored, since a channel still at unkey sent could
            // refuse the new key.
            if (rekey) {
                RequestPhonePatchRekey(trc);
            }
            // The encoder hears of it once the channel is idle again: it may
            // send its next page on the same channel at once, and that
            // page's transmit mode must not be overwritten here.
            if (before == kEncoderPage && state.m_nWord5 == 0) {
                KeyFamilyHost().OnEncoderTransmitEnded(trc);
            } else if (before == kLiveDtmf) {
                KeyFamilyHost().OnEncoderLiveTransmitOff(trc);
            }
            return;
        }
        case 1: {
            const void* source = owner != nullptr && IsIntercomHndlr(owner) ? owner : nullptr;
            NotifyByResource(address, StatusEvent::Busy, own ? kOwnTransmit : 0, 1, source);
            if (own) {
                // The card confirms the key. Only key sent moves to keyed here; the phone patch
                // state stays as it is.
                if (state.m_nState == kKeySent) {
                    state.m_nState = kKeyed;
                    changed = true;
                }
                if (demo && owner != nullptr && IsTimedToggleAlert(owner)) {
                    DemoAlertRelease().Start(CardIndexOf(trc));
                }
                if (demo && (state.m_nState == kEncoderPage || state.m_nState == kLiveDtmf)) {
                    SimulateDemoBusy(trc, 0);
                }
            } else if (state.m_nState == kKeySent) {
                state.m_nState = kIdle;
                // The unkey is over as well, since the channel is now busy from elsewhere. Here
                // the owner is cleared, so nothing keys again for it.
                changed = true;
            } else if (state.m_nState == kUnkeySent) {
                state.m_nState = kIdle;
                state.m_pHandler = nullptr;
                state.m_nTransmitting = 0;
                changed = true;
            }
            break;
        }
        // These kinds show the channel busy but leave the request state alone.
        case 2:
        case 5:
        case 6:
            NotifyByResource(address, StatusEvent::Busy, 0, 1, nullptr);
            break;
        case 4:
            NotifyByResource(address, StatusEvent::Busy, own ? kOwnTransmit : 0, 1, nullptr);
            break;
        default:
            break;
    }
    if (changed) {
        trc->SetTransmitState(state);
        trc->CopyTransmitStateToBackup();
    }
}

void CTransmitBaseHndlr::NotifyChannelBusy(uint16_t cardIndex) {
    CRtTrcInfo* trc = TrcAt(cardIndex);
    if (trc == nullptr) {
        return;
    }
    const uint16_t address = ChannelAddress(*trc);
    // Busy kinds other than 0 and 4 send no event from here.
    switch (trc->GetBusyState()) {
        case 0:
            NotifyByResource(address, StatusEvent::Busy, 0, 0, nullptr);
            break;
        case 4:
            NotifyByResource(address, StatusEvent::Busy,
                             trc->IsBusyFromThisPosition() != 0 ? kOwnTransmit : 0, 1, nullptr);
            break;
        default:
            break;
    }
}

void CTransmitBaseHndlr::NotifyBusyGroup(uint32_t value) {
    // For example 0xC0020013 is card index 0x13, frequency 2, in the local map, busy.
    const auto cardIndex = static_cast<uint16_t>(value & 0xFFFF);
    const uint32_t frequency = (value >> 16) & 0x3FFF;
    const bool local = (value & 0x40000000U) != 0;
    const bool busy = (value & 0x80000000U) != 0;
    CRtTrcInfo* trc = TrcAt(cardIndex);
    if (trc == nullptr) {
        return;
    }
    CChannelKeyListMap& map =
        local ? ThePositionRuntime().LocalBusyMap() : ThePositionRuntime().CrossBusyMap();
    const uint16_t key = CPositionState::MakeChannelKey(trc, 0, static_cast<int>(frequency));
    for (auto pos = map.GetHeadPosition(key); pos;) {
        // GetNext moves the position on, so the continue below cannot loop on the same entry. An
        // entry of 0x2013 holds frequency 2 in its top four bits and card index 0x13 in its low
        // eight.
        const uint16_t listed = ChannelKeyOf(map.GetNext(pos));
        CCardDef* other = TheCardTable().GetCard(listed & 0xFF);
        if (other == nullptr) {
            continue;
        }
        // A TRC entry names one of its frequencies; a receiver entry has none.
        auto* otherTrc = dynamic_cast<CRtTrcInfo*>(other);
        // A TRC tuned to another frequency is told 0 even when the report says busy, because the
        // traffic is not on the frequency it is using.
        const bool current = otherTrc == nullptr || (listed >> 12) == otherTrc->GetFrequency();
        const intptr_t flag = busy && current ? 1 : 0;
        NotifyByResource(listed & 0x0FFF, local ? StatusEvent::LocalBusy : StatusEvent::CrossBusy, 0, flag,
                         nullptr);
    }
}

void CTransmitBaseHndlr::RequestPhonePatchRekey(CCardDef* card) {
    CPhonePatchHost* patch = ThePositionRuntime().Service<CPhonePatchHost>().Installed();
    if (card == nullptr || patch == nullptr || !patch->IsPhonePatchOn()) {
        return;
    }
    CCardDef* patchTrc = patch->GetPhonePatchTrc();
    if (patchTrc == nullptr) {
        return;
    }
    const std::string backup = card->GetBackupName();
    // The empty check keeps a card without a backup from matching a patch TRC whose line name is
    // empty too.
    const bool same = patchTrc == card || (!backup.empty() && patchTrc->GetLineName(0) == backup);
    if (same) {
        PostNotification(NotifyId::PhonePatchRekey, CardIndexOf(card));
    }
}

bool CTransmitBaseHndlr::IsUnkeySettled(CCardDef* card) {
    auto* trc = dynamic_cast<CRtTrcInfo*>(card);
    if (trc == nullptr) {
        return true;
    }
    const uint32_t then = trc->GetTransmitState().m_dwTime;
    const uint32_t now = GetTickCount32();
    // After an unkey at tick 5000, tick 6000 is still unsettled and 6001 is settled. A wrapped
    // tick count reads as settled, so it cannot block the channel for long.
    return now < then || now - then > kUnkeySettleMs;
}

bool CTransmitBaseHndlr::IsTransmitKeyHndlr(const CKeyPressHndlr* handler) {
    return handler != nullptr &&
           (handler->m_pFunctionData == nullptr || handler->GetFunctionType() == FunctionTypeId::Transmit);
}

bool CTransmitBaseHndlr::IsTimedToggleAlert(const CKeyPressHndlr* handler) {
    if (handler == nullptr || handler->GetFunctionType() != FunctionTypeId::Alert) {
        return false;
    }
    // The cast is checked besides the type, so function data that is null or no CAlert gives
    // false.
    const auto* alert = dynamic_cast<const CAlert*>(handler->m_pFunctionData);
    return alert != nullptr && alert->m_wButtonOperation == kAlertTimedToggle;
}

bool CTransmitBaseHndlr::IsIntercomHndlr(const CKeyPressHndlr* handler) {
    return handler != nullptr && handler->GetFunctionType() == FunctionTypeId::BaseIntercom;
}

bool CTransmitBaseHndlr::IsEipAlertHndlr(const CKeyPressHndlr* handler) {
    return handler != nullptr && handler->GetFunctionType() == FunctionTypeId::EIPAlert;
}

bool CTransmitBaseHndlr::IsMonitorHndlr(const CKeyPressHndlr* handler) {
    return handler != nullptr && handler->GetFunctionType() == FunctionTypeId::Monitor;
}

CRtTrcInfo* CTransmitBaseHndlr::TrcAt(uint16_t cardIndex) {
    // Only the low eight bits count, so a full circuit address whose low byte is the card index
    // works too.
    return dynamic_cast<CRtTrcInfo*>(TheCardTable().GetCard(cardIndex & 0xFF));
}

uint16_t CTransmitBaseHndlr::CardIndexOf(const CCardDef* card) {
    // Cage 1, slot 3 gives 19. Null gives 0, which is also the index of cage 0, slot 0, so 0 does
    // not prove that there was no card.
    return card != nullptr ? static_cast<uint16_t>(CardDataAddress(card->m_card) & 0xFF) : 0;
}

uint8_t CTransmitBaseHndlr::PriorityFlag() {
    return ThePositionState().IsPriorityTransmit() != 0 ? 1 : 0;
}

uint8_t CTransmitBaseHndlr::OwnAudioSlot() {
    const CRtCardDef* own = GetOwnPositionCard();
    return own != nullptr ? own->GetAudioSlot(CRtPicInfo::kPositionAudioSlot) : 0;
}

void CTransmitBaseHndlr::ShowKeyReleased() {
    // Clearing the flag also decides what OnTransmitRequest does later: with it at 0 a waiting
    // channel is given up instead of keyed again.
    m_nOn = 0;
    SetKeyState(0, nullptr, 1);
}
