/*
 * Runs a key that shows one receive channel and can transmit on the same channel, on a different
 * TRC or on none. InitHandler resolves the transmit side into a mode and a card; presses then key
 * that TRC, or toggle the mute on a receive-only cell, while the right button selects the channel.
 * Channel events arrive through OnStatus and change two indicator lists, activity and state, from
 * which the view is redrawn. UpdateCardFlag rebuilds all of this after an assignment, and must
 * resolve the transmit side before it refreshes the indicators. Two timed handlers add the call
 * flash and the patch reminder.
 */
#include "runtime/keys/radio/CChannelCellHndlr.h"

#include <algorithm>
#include <string>

#include "model/CCardArray.h"
#include "model/HandlerEvents.h"
#include "model/OperatorMessageIds.h"
#include "model/PatchGroups.h"
#include "model/cards/CFreqInfo.h"
#include "model/cards/CRtCardDef.h"
#include "model/cards/CTrcInfo.h"
#include "model/functions/CChannelCell.h"
#include "model/functions/CTransmit.h"
#include "runtime/core/app/CPositionRuntime.h"
#include "runtime/core/app/RuntimeGlobals.h"
#include "runtime/core/cards/CCardTable.h"
#include "runtime/core/cards/CKeyHandlerHost.h"
#include "runtime/core/cards/CRtTrcInfo.h"
#include "runtime/core/cards/ChannelStatus.h"
#include "runtime/keys/core/CKeyFamilyHost.h"
#include "runtime/keys/core/CKeyView.h"
#include "runtime/keys/core/CPhonePatchHost.h"
#include "runtime/keys/core/ChannelChecks.h"
#include "runtime/keys/core/ChannelState.h"
#include "runtime/keys/core/HandlerRegistries.h"
#include "runtime/keys/core/OperatorMessages.h"
#include "runtime/keys/radio/CChannelCellView.h"
#include "runtime/keys/radio/CChannelMuteHndlr.h"
#include "runtime/keys/radio/CSelectHndlr.h"
#include "runtime/keys/radio/ChannelIndicatorIds.h"
#include "runtime/keys/radio/ChannelSelection.h"
#include "runtime/keys/radio/TransmitOwnership.h"

IMPLEMENT_SERIAL_CLASS(CChannelCellHndlr, CTransmitHndlr, 0)

namespace {

// The card type GetTrcCard gives a receive-only cell.
constexpr int kReceiveOnlyCardType = kCardTypeTri;

// Null for a null card and for a card of another class. IsTrc asks the card for its type instead,
// so code that has passed IsTrc still checks this result.
CRtTrcInfo* AsTrc(CCardDef* card) {
    return dynamic_cast<CRtTrcInfo*>(card);
}

bool IsTrc(const CCardDef* card) {
    return card != nullptr && card->GetCardType() == kCardTypeTrc;
}

// The cell's selection side: its transmit card for a TRI receiver, its Xmit
// Frequency and burst setting on a select, and whether it transmits on a
// named TRC.
class CCellSelection : public CChannelCellSelection, public CRuntimePart {
public:
    CCardDef* TransmitCard(CKeyPressHndlr& cell) override {
        auto* handler = dynamic_cast<CChannelCellHndlr*>(&cell);
        return handler != nullptr ? handler->GetTransmitCard() : nullptr;
    }
    void ApplyTransmitSettings(CKeyPressHndlr& cell, CCardDef& trc) override {
        auto* handler = dynamic_cast<CChannelCellHndlr*>(&cell);
        const CChannelCell* data = handler != nullptr ? handler->CellData() : nullptr;
        CRtTrcInfo* rt = AsTrc(&trc);
        if (data == nullptr || rt == nullptr) {
            return;
        }
        // The configured frequency counts from 1 and 0 means no change, while the TRC counts from
        // 0: a setting of 3 calls SetFrequency(2). A TRC without local frequency change keeps its
        // frequency.
        if (data->m_wTxFrequency != 0 && rt->m_nLocalFreqChange != 0) {
            rt->SetFrequency(static_cast<uint8_t>(data->m_wTxFrequency - 1));
        }
        // Burst type 0 leaves whatever burst the TRC already holds.
        if (data->m_wBurstType != 0) {
            rt->SetBurstToneFrequency(data->m_fBurstFrequency);
            rt->SetBurstDtmfDigits(static_cast<uint16_t>(data->m_strBurstDigits.size()),
                                   data->m_strBurstDigits);
        }
    }
    bool TransmitsOnNamedTrc(CKeyPressHndlr& cell) override {
        auto* handler = dynamic_cast<CChannelCellHndlr*>(&cell);
        const CChannelCell* data = handler != nullptr ? handler->CellData() : nullptr;
        return data != nullptr && data->m_wTxBindingKind == BIND_TRC;
    }
};

}  // namespace

CChannelCellSelection& ChannelCellSelection() {
    return ThePositionRuntime().Part<CCellSelection>();
}

CChannelCellHndlr::CChannelCellHndlr() = default;

CChannelCellHndlr::~CChannelCellHndlr() {
    // The selection, the timer array and the registries refer to this cell by pointer, so each
    // entry has to go before the object does. The reminder's callback captures this and is cleared
    // for the same reason.
    if (LastSingleSelection() == this) {
        SetLastSingleSelection(nullptr);
    }
    Runtime().TimedHandlerArray().Remove(this);
    Runtime().TimedHandlerArray().Remove(&m_patchReminder);
    m_patchReminder.SetCallback(nullptr, 0);
    LeaveSelection(this);
    UnregisterTransmitAddress();
    if (m_bXmitAssignableListed) {
        AssignableChannelRegistry().Remove(m_wXmitListedChannel, this);
    }
    m_pTransmitCard = nullptr;
}

const CChannelCell* CChannelCellHndlr::CellData() const {
    return dynamic_cast<const CChannelCell*>(m_pFunctionData);
}

CChannelCellView* CChannelCellHndlr::CellView() const {
    return dynamic_cast<CChannelCellView*>(GetKeyView());
}

// --- transmit channel ---

void CChannelCellHndlr::RegisterTransmitAddress() {
    // The flag pairs each Add with one Remove, so repeated calls do not list the cell twice at its
    // transmit address.
    if (!m_bTransmitRegistered && m_wTransmitAddress != kNoAddress) {
        ResourceRegistry().Add(m_wTransmitAddress, this);
        m_bTransmitRegistered = true;
    }
}

void CChannelCellHndlr::UnregisterTransmitAddress() {
    if (m_bTransmitRegistered) {
        // The entry is removed under the address now stored, so this must run before
        // m_wTransmitAddress is changed. InitHandler therefore unregisters first and clears the
        // address afterwards.
        ResourceRegistry().Remove(m_wTransmitAddress, this);
        m_bTransmitRegistered = false;
    }
}

std::string CChannelCellHndlr::FrequencyName(const CCardDef* trc, int n) {
    const auto* info = dynamic_cast<const CTrcInfo*>(trc);
    // Here n counts from 1, which is why callers holding the TRC's zero-based frequency add 1. A
    // card that is no TRC, or a number without an entry, gives an empty name.
    const CFreqInfo* frequency = info != nullptr ? info->GetFreqInfo(n) : nullptr;
    return frequency != nullptr ? frequency->m_strName : std::string();
}

void CChannelCellHndlr::RegisterHandler() {
    CTransmitHndlr::RegisterHandler();
    const CChannelCell* data = CellData();
    if (m_bXmitAssignableListed || data == nullptr || data->m_wTxBindingKind != BIND_ASSIGNABLE) {
        return;
    }
    // Listed once: a cell received on the same assignable channel is
    // refreshed by it already.
    if (GetBindingKind() == BIND_ASSIGNABLE && data->m_wAssignableChannel == data->m_wTxAssignableChannel) {
        return;
    }
    // The channel number is kept so that the destructor removes the cell from the list it was
    // added to, without reading the function data again.
    m_wXmitListedChannel = data->m_wTxAssignableChannel;
    AssignableChannelRegistry().Add(m_wXmitListedChannel, this);
    m_bXmitAssignableListed = true;
}

// Starts from no transmit channel, so each early return leaves the cell unable to transmit through
// a stale card. The outcome is kModeNone, kModeOwnChannel when the transmit address equals the
// receive address, or kModeOtherChannel when they differ. It can be called again whenever an
// assignment changes.
void CChannelCellHndlr::InitHandler() {
    m_nTransmitMode = kModeNone;
    UnregisterTransmitAddress();
    m_pTransmitCard = nullptr;
    m_wTransmitAddress = kNoAddress;
    const CChannelCell* data = CellData();
    if (data == nullptr || data->m_wTxBindingKind == BIND_NONE) {
        return;
    }
    CCardDef* card = nullptr;
    int subIndex = 0;
    if (data->m_wTxBindingKind == BIND_ABOVE) {
        card = FindBoundCard(subIndex, false);
    } else if (data->m_wTxBindingKind == BIND_ASSIGNABLE) {
        card = FindAssignedChannelCard(data->m_wTxAssignableChannel, subIndex);
        // An assignable transmit channel with nothing assigned clears the display and returns with
        // kModeOwnChannel but no card, so code that relies on this mode must still test
        // m_pTransmitCard.
        if (card == nullptr) {
            ResetIndicators();
            SetChannelName("", 1);
            m_nTransmitMode = kModeOwnChannel;
            return;
        }
        if (card->GetCardType() == kCardTypeTri) {
            SetChannelName(card->GetLineName(subIndex), 1);
        }
    } else {
        card = TheCardTable().GetCardOfData(&data->m_txCard);
    }
    if (!IsTrc(card)) {
        return;
    }
    m_pTransmitCard = card;
    m_wTransmitAddress = CardSubAddress(card->m_card, 0);
    // Comparing addresses rather than settings finds a cell that names its own receive channel
    // explicitly. Such a cell is treated as transmitting on its own channel and gets no separate
    // registration for the transmit address.
    int ownSubIndex = 0;
    uint16_t own = kNoAddress;
    if (FindBoundCard(ownSubIndex, false, &own) != nullptr && own == m_wTransmitAddress) {
        m_nTransmitMode = kModeOwnChannel;
        const auto* trc = AsTrc(card);
        SetChannelName(FrequencyName(card, trc != nullptr ? trc->GetFrequency() + 1 : 1), 0);
        return;
    }
    m_nTransmitMode = kModeOtherChannel;
    // Registering at the second address brings that channel's events to this cell too; the Select
    // case in OnStatus has to tell the two apart.
    RegisterTransmitAddress();
}

// The type is reported even when the result is null, which lets CanPress tell a receive-only cell
// (kCardTypeTri) from a channel that could not be found (0). The address is written only along
// with a returned TRC, so a caller must not read it after null.
CCardDef* CChannelCellHndlr::GetTrcCard(int* cardType, uint16_t* address) {
    const CChannelCell* data = CellData();
    if (data == nullptr) {
        // Function data without the cell's settings: the receive channel.
        return CKeyPressHndlr::GetTrcCard(cardType, address);
    }
    CCardDef* card = nullptr;
    int type = 0;
    if (data->m_wTxBindingKind == BIND_NONE) {
        type = kReceiveOnlyCardType;
    } else if (data->m_wTxBindingKind == BIND_ABOVE) {
        card = GetCard();
    } else if (data->m_wTxBindingKind == BIND_ASSIGNABLE) {
        int subIndex = 0;
        card = FindAssignedChannelCard(data->m_wTxAssignableChannel, subIndex);
    } else {
        card = TheCardTable().GetCardOfData(&data->m_txCard);
    }
    if (card != nullptr) {
        type = card->GetCardType();
    }
    if (cardType != nullptr) {
        *cardType = type;
    }
    if (type != kCardTypeTrc) {
        return nullptr;
    }
    // Of a redundant pair the usable card; a pair with neither usable keeps
    // the card, so that the press is refused as a failed channel.
    SelectUsableCard(card);
    if (address != nullptr) {
        *address = CardSubAddress(card->m_card, 0);
    }
    return card;
}

// False for every other kind of binding, even when its card is missing; those cells go on to the
// ordinary card checks.
bool CChannelCellHndlr::IsUnassigned() {
    if (GetBindingKind() != BIND_ASSIGNABLE) {
        return false;
    }
    int subIndex = 0;
    return FindAssignedCard(subIndex) == nullptr;
}

// For a cell received on an assignable channel, the assigned card itself decides the press and the
// Xmit setting is not consulted. An assigned TRI therefore yields null with type kCardTypeTri, and
// the press toggles the mute. Other cells go through GetTrcCard.
CCardDef* CChannelCellHndlr::PressTransmitCard(int& cardType) {
    if (GetBindingKind() != BIND_ASSIGNABLE) {
        return GetTrcCard(&cardType);
    }
    int subIndex = 0;
    CCardDef* card = FindAssignedCard(subIndex);
    cardType = card != nullptr ? card->GetCardType() : 0;
    return IsTrc(card) ? card : nullptr;
}

// --- key events ---

int CChannelCellHndlr::CanPress(int& event) {
    // An assignable slot without a channel is refused without a message.
    if (IsUnassigned()) {
        return 0;
    }
    if (CTransmitBaseHndlr::CanPress(event) == 0 || GetCurrentCard() == nullptr) {
        // The operator let go of the key even when its release cannot act.
        if (event == 0) {
            ShowKeyReleased();
        }
        return 0;
    }
    int type = 0;
    CCardDef* trc = PressTransmitCard(type);
    int code = 0;
    if (trc != nullptr) {
        code = CheckChannelUsable(trc);
        // A channel that is already transmitting refuses just a fresh press (event 1), and not
        // even that when a phone patch or an EIP owner holds the transmission. Other events, the
        // release among them, must get through or the channel would stay keyed.
        if (code == OperatorMessageId::Transmitting) {
            const CTrcTransmitState state =
                AsTrc(trc) != nullptr ? AsTrc(trc)->GetTransmitState() : CTrcTransmitState{};
            const bool patchHolds = KeyFamilyHost().IsPhonePatchHndlr(state.m_pHandler) ||
                                    KeyFamilyHost().IsPhonePatchHndlr(TransmitOwner());
            if (event != 1 || patchHolds || state.m_pEipOwner != nullptr) {
                code = 0;
            }
        }
        // A Transmit key holding the position's transmit refuses a press;
        // the release still unkeys what this cell keyed.
        if (code == 0 && event != 0 && IsTransmitKeyHndlr(TransmitOwner())) {
            code = OperatorMessageId::Transmitting;
        }
    } else if (type != kReceiveOnlyCardType) {
        code = OperatorMessageId::ChannelFailed;
    }
    const int accepted = AcceptCode(code, event == 1 ? 1 : 0);
    if (accepted == 0 && event == 0) {
        ShowKeyReleased();
    }
    return accepted;
}

int CChannelCellHndlr::OnKey(CKeyView* view, int event, CCanvas* dc, int viewResult) {
    CKeyPressHndlr::OnKey(view, event, dc, viewResult);
    int type = 0;
    if (CCardDef* trc = PressTransmitCard(type)) {
        // m_nOn is read after the base handler has dealt with the event, and tells
        // TransmitOnChannel whether to key or unkey. When the result is 0 the key is shown off
        // again, so it does not look keyed without a transmission.
        if (TransmitOnChannel(trc, m_nOn, 1, 0) == 0) {
            SetKeyState(0, dc, 1);
        }
        return 1;
    }
    // A receive-only cell: each press toggles the channel's mute.
    if (event != 1) {
        return 1;
    }
    int subIndex = 0;
    uint16_t address = kNoAddress;
    if (CCardDef* card = GetCard(&subIndex, &address)) {
        ToggleChannelMute(*this, card, subIndex, address);
    }
    return 1;
}

void CChannelCellHndlr::OnTransmitRequest(CCardDef* trc) {
    if (trc == nullptr) {
        return;
    }
    if (m_nOn == 0) {
        // A cell let go of meanwhile gives the channel up.
        CTransmitBaseHndlr::OnTransmitRequest(trc);
        return;
    }
    int type = 0;
    // The request is honoured for the card resolved by InitHandler or for the one a press would
    // use now. Both are tested because an assignable cell picks its press card from the
    // assignment, and GetTrcCard may pick the other card of a redundant pair. A request for any
    // other card is ignored.
    if (trc == m_pTransmitCard || trc == PressTransmitCard(type)) {
        TransmitOnChannel(trc, 1, 0, 0);
    }
}

// Lets the Transmit helper build the packet from this cell's settings, then copies the bytes into
// the cell's own buffer. The helper's function data is swapped for the call and put back at the
// end, so no return may be added between the two.
int CChannelCellHndlr::PrepareCommand(int cardIndex, int keyFlag) {
    const CChannelCell* data = CellData();
    if (data == nullptr) {
        return 0;
    }
    CTransmitHndlr& helper = TransmitHelper();
    CData* const lent = helper.m_pFunctionData;
    // Only keying needs the frequency and burst settings; an unkey packet is built with the
    // function data the helper already has.
    if (keyFlag != 0) {
        CTransmit& settings = TransmitHelperData();
        settings.m_wBindingKind = BIND_TRC;
        settings.m_wTransmitFrequency = data->m_wTxFrequency;
        settings.m_wBurstType = data->m_wBurstType;
        settings.m_fBurstFrequency = data->m_fBurstFrequency;
        settings.m_strBurstDigits = data->m_strBurstDigits;
        helper.m_pFunctionData = &settings;
    }
    const int result = helper.PrepareCommand(cardIndex, keyFlag);
    const uint8_t* built = helper.GetCurrentPacket();
    if (result != 0 && built != nullptr) {
        // The copy length follows the kind of command, since key and unkey packets differ in size.
        // It must not exceed what the helper built for the same keyFlag.
        const auto length = static_cast<size_t>(keyFlag != 0 ? kKeyLength : kUnkeyLength);
        ResetPacketBuffer(CardPacket::kMaxSize);
        std::copy_n(built, length, GetPacketBuffer());
    } else {
        // Without a built packet the pointer is cleared, so that an earlier command's packet is
        // not taken for this one.
        m_pCurrentPacket = nullptr;
    }
    helper.m_pFunctionData = lent;
    return result;
}

// In simul select mode a click toggles the channel and leaves the others alone. Otherwise it makes
// this channel the single selected one, and a click on a channel already selected changes nothing.
void CChannelCellHndlr::OnRightButton(int down) {
    if (down == 0) {
        return;
    }
    int subIndex = 0;
    CCardDef* card = FindBoundCard(subIndex, true);
    if (card == nullptr) {
        return;
    }
    const bool simul = SimulSelectMode() != 0;
    if (simul) {
        // A TRI receive card is judged by the cell's transmit card, when there is one. A cell with
        // neither skips the busy test.
        CCardDef* trc = IsTrc(card) ? card : m_pTransmitCard;
        if (trc != nullptr && IsLocalBusyFree(trc) == 0) {
            return;
        }
    }
    // This comes before the limit check so that a selected channel can still be dropped when the
    // selection is full.
    if (GetChannelSelectState(card, subIndex) != 0) {
        if (simul) {
            SelectChannel(card, subIndex, 0);
        }
        return;
    }
    if (simul && SelectionCount() >= kMaxSimulSelections) {
        ShowOperatorMessage(OperatorMessageId::TooManySelected);
        return;
    }
    if (!simul) {
        DeselectAll();
    }
    SelectChannel(card, subIndex, 1);
}

void CChannelCellHndlr::SelectChannel(CCardDef* card, int subIndex, int select) {
    if (card == nullptr) {
        return;
    }
    // The select command, the selected flag, the selection list with the
    // cell's frequency and burst, the level, the unmute, the channel's keys,
    // the audio distribution keys and the control socket's select event.
    SelectChannelFor(this, card, subIndex, select);
    if (select != 0) {
        RemoveState(kIndicatorMute, 0);
        AddState(kIndicatorSelect, 1);
    } else {
        RemoveState(kIndicatorSelect, 1);
    }
}

// --- indicators ---

void CChannelCellHndlr::ShowActivity() {
    if (CChannelCellView* view = CellView()) {
        view->SetActivityIndicator(m_activity.Top());
    }
}

int CChannelCellHndlr::AddActivity(int code, int show) {
    // Add returns 0 for a code already listed, and then nothing is redrawn. A caller that has just
    // removed other codes with show 0 must therefore redraw by itself when this returns 0, as
    // OnBusyStatus does.
    if (m_activity.Add(code) == 0) {
        return 0;
    }
    if (show != 0) {
        ShowActivity();
    }
    return 1;
}

void CChannelCellHndlr::RemoveActivity(int code, int show) {
    m_activity.Remove(code);
    if (show != 0) {
        ShowActivity();
    }
}

int CChannelCellHndlr::AddState(int code, int show) {
    if (m_state.Add(code) == 0) {
        return 0;
    }
    if (show != 0) {
        ShowStates();
    }
    return 1;
}

void CChannelCellHndlr::RemoveState(int code, int show) {
    m_state.Remove(code);
    if (show != 0) {
        ShowStates();
    }
}

// Returns the first listed code at or above kIndicatorEip, so the numeric order of the indicator
// codes matters here: a new code's value decides whether it can appear as the second state.
int CChannelCellHndlr::GetSecondState() const {
    for (int i = 0; i < m_state.Count(); ++i) {
        if (m_state.At(i) >= kIndicatorEip) {
            return m_state.At(i);
        }
    }
    return kIndicatorBlank2;
}

void CChannelCellHndlr::ShowStates() {
    CChannelCellView* view = CellView();
    if (view == nullptr) {
        return;
    }
    const CChannelCell* data = CellData();
    const int format = data != nullptr ? data->m_wDisplayFormat : 0;
    const int top = m_state.Top();
    // Formats 0 and 1 have room for one state, so just the top of the list is shown, and
    // kIndicatorBlank2 is turned into the ordinary blank.
    if (format == 0 || format == 1) {
        view->SetStateIndicator(top == kIndicatorBlank2 ? kIndicatorBlank : top);
        return;
    }
    const int second = GetSecondState();
    // With kIndicatorEip as the sole state, top and second are the same code; the first place is
    // blanked so that it is not shown twice.
    view->SetStateIndicator(top == second ? kIndicatorBlank : top);
    view->SetStateIndicator(second);
}

void CChannelCellHndlr::ShowState(int code, bool on) {
    if (on) {
        AddState(code, 1);
    } else {
        RemoveState(code, 1);
    }
}

void CChannelCellHndlr::ShowActivityCode(int code, bool on) {
    if (on) {
        AddActivity(code, 1);
    } else {
        RemoveActivity(code, 1);
    }
}

bool CChannelCellHndlr::IsBusyShown() const {
    return m_activity.Contains(kIndicatorBusy);
}

void CChannelCellHndlr::SetChannelName(std::string_view name, int redraw) {
    if (CChannelCellView* view = CellView()) {
        view->SetChannelName(name, redraw);
    }
}

void CChannelCellHndlr::ResetIndicators() {
    m_nPhonePatch = 0;
    m_nChannelPatch = 0;
    m_activity.Reset();
    m_state.Reset();
    // The patch flags are cleared above and the reminder is disarmed here, so flashing from an
    // earlier channel stops. The call flash timer is left running; OnCallFlashTick does nothing
    // while the call indicator is not on top.
    UpdatePatchReminder(0);
    ShowStates();
    // The activity line shows the emptied list too, so that no indicator of
    // before stays on the key.
    ShowActivity();
}

// --- call light and patch reminder ---

void CChannelCellHndlr::StartCallFlash() {
    // The list and the timer are tested separately because ResetIndicators can empty the list
    // while the timer runs. In that case the call indicator is listed again here, but the handler
    // is not added to the timer array a second time.
    if (AddActivity(kIndicatorCall, 1) == 0 || m_nCallFlash != 0) {
        return;
    }
    SetCallback([this](intptr_t) { OnCallFlashTick(); }, 0);
    SetCounts(kCallFlashTenths, kCallFlashTenths);
    Runtime().TimedHandlerArray().Add(this);
    m_nCallFlash = 1;
}

void CChannelCellHndlr::StopCallFlash() {
    Runtime().TimedHandlerArray().Remove(this);
    RemoveActivity(kIndicatorCall, 1);
    m_nCallFlash = 0;
}

void CChannelCellHndlr::OnCallFlashTick() {
    // Another activity may have covered the call indicator; inverting the band then would make
    // that one flash instead.
    if (m_activity.Top() != kIndicatorCall) {
        return;
    }
    if (CChannelCellView* view = CellView()) {
        view->InvertIndicatorBand();
    }
}

// Arms the reminder only while the cell is not transmitting itself and no call is flashing; any
// other combination disarms it and stops the flashing. Callers must therefore update
// m_nOwnTransmit and m_nCallFlash before calling. Arming again sets the counts afresh, while
// m_bReminderListed keeps the handler listed once.
void CChannelCellHndlr::UpdatePatchReminder(int arm) {
    CKeyView* view = GetKeyView();
    if (view == nullptr) {
        return;
    }
    m_patchReminder.SetCallback(nullptr, 0);
    if (m_nOwnTransmit == 0 && m_nCallFlash == 0 && arm != 0) {
        m_patchReminder.SetCallback([this](intptr_t) { OnPatchReminder(); }, 0);
        m_patchReminder.SetCounts(kPatchReminderTenths, 0);
        if (!m_bReminderListed) {
            Runtime().TimedHandlerArray().Add(&m_patchReminder);
            m_bReminderListed = true;
        }
        return;
    }
    if (m_bReminderListed) {
        Runtime().TimedHandlerArray().Remove(&m_patchReminder);
        m_bReminderListed = false;
        view->SetFlashing(0);
    }
}

void CChannelCellHndlr::OnPatchReminder() {
    if (CKeyView* view = GetKeyView()) {
        view->SetFlashing(1);
    }
}

// --- refresh ---

void CChannelCellHndlr::UpdateCardFlag() {
    // The view's assigned flag belongs to a cell received on an assignable
    // channel; one listed only for its Xmit channel keeps it.
    if (GetBindingKind() == BIND_ASSIGNABLE) {
        CKeyPressHndlr::UpdateCardFlag();
    }
    RegisterByResource();
    // The transmit channel may be an assignable one newly assigned too.
    InitHandler();
    // The refresh functions below mostly add indicators, so the lists must be empty first or
    // states of the previous channel would remain. InitHandler has to come earlier still, because
    // the refresh reads m_nTransmitMode.
    ResetIndicators();
    SetChannelName("", 1);
    if (IsUnassigned()) {
        return;
    }
    int subIndex = 0;
    CCardDef* card = FindBoundCard(subIndex, true);
    if (card == nullptr) {
        return;
    }
    if (card->GetCardType() == kCardTypeTrc) {
        RefreshFromTrc(card);
    } else if (card->GetCardType() == kCardTypeTri) {
        RefreshFromTri(card, subIndex);
    }
}

void CChannelCellHndlr::RefreshFromTrc(CCardDef* card) {
    CRtTrcInfo* trc = AsTrc(card);
    if (trc == nullptr) {
        return;
    }
    // A cell that transmits on another TRC keeps listening to that channel
    // as such (its selects are not the cell's).
    if (m_nTransmitMode != kModeOtherChannel) {
        m_nTransmitMode = kModeOwnChannel;
    }
    SetChannelName(FrequencyName(card, trc->GetFrequency() + 1), 1);
    RefreshCallLight(card, 0);
    RefreshListenStates(card, 0);
    CPhonePatchHost* patch = Runtime().Service<CPhonePatchHost>().Installed();
    if (patch != nullptr && patch->IsPhonePatchOn()) {
        CCardDef* patchTrc = patch->GetPhonePatchTrc();
        // The patch may run on the partner of a redundant pair, so the linked card counts as this
        // channel too.
        if (patchTrc != nullptr && (patchTrc == card || patchTrc == GetLinkedCard(card))) {
            AddState(kIndicatorPhonePatch, 1);
        }
    }
    if (trc->IsEipToneActive() != 0) {
        AddState(kIndicatorEip, 1);
    }
    // Comes after RefreshCallLight, so that a card that is not in service stops the flash the call
    // light may just have started.
    RefreshCardState(card);
    if (trc->GetSelfRepeatState() == 1) {
        AddState(kIndicatorSelfRepeat, 1);
    }
    if (trc->GetRepeaterState() == 0) {
        AddState(kIndicatorRepeaterDisable, 1);
    }
    if (trc->IsTakenOver() != 0) {
        AddActivity(kIndicatorTakeover, 1);
    }
}

void CChannelCellHndlr::RefreshFromTri(CCardDef* card, int subIndex) {
    if (card == nullptr) {
        return;
    }
    // A TRI receiver transmits only on a named TRC, which stays resolved.
    if (m_nTransmitMode != kModeOtherChannel) {
        m_nTransmitMode = kModeNone;
    }
    SetChannelName(card->GetLineName(subIndex), 1);
    RefreshCallLight(card, subIndex);
    // Select, mute and patch states are looked up for sub-indexes 1 to 3; for another index just
    // the name, call light and card state are refreshed.
    if (subIndex >= 1 && subIndex <= 3) {
        RefreshListenStates(card, subIndex);
    }
    RefreshCardState(card);
}

void CChannelCellHndlr::RefreshCallLight(CCardDef* card, int index) {
    if (GetChannelRxState(card, index) != 0) {
        StartCallFlash();
    } else {
        StopCallFlash();
    }
}

void CChannelCellHndlr::RefreshListenStates(CCardDef* card, int n) {
    if (GetChannelSelectState(card, n) != 0) {
        AddState(kIndicatorSelect, 1);
    }
    if (IsChannelMuted(card, n) != 0) {
        AddState(kIndicatorMute, 1);
    }
    if (const uint8_t group = GetChannelPatchNumber(card, n); group != 0) {
        if (CChannelCellView* view = CellView()) {
            // The number goes to the view before the indicator is added, so it is already there
            // when AddState redraws.
            view->SetPatchNumber(group);
        }
        AddState(kIndicatorPatch, 1);
    }
}

void CChannelCellHndlr::RefreshCardState(CCardDef* card) {
    if (const int state = card->GetCardState(); state != 0) {
        AddActivity(state == CRtCardDef::kCardOffLine ? kIndicatorOffline : kIndicatorFail, 1);
        StopCallFlash();
    }
}

// --- channel events ---

int CChannelCellHndlr::OnStatus(int event, intptr_t subValue, intptr_t value, const void* source) {
    if (IsUnassigned()) {
        return 0;
    }
    int subIndex = 0;
    CCardDef* card = GetCard(&subIndex);
    CRtTrcInfo* trc = AsTrc(card);
    switch (event) {
        case StatusEvent::AlertTone:
            if ((value & 0xFFFF) != 0) {
                AddActivity(kIndicatorXmit, 1);
                // Every cell on the channel shows the transmit indicator, but only the cell that
                // started the tone lights its key. The end of the tone puts the key off whatever
                // its source.
                if (source == this) {
                    SetKeyState(1, nullptr, 1);
                }
            } else {
                SetKeyState(0, nullptr, 1);
                RemoveActivity(kIndicatorXmit, 1);
            }
            break;
        case StatusEvent::Indication:
            OnIndication(static_cast<int>(subValue), value, source);
            break;
        case StatusEvent::Frequency:
        case StatusEvent::FrequencyReport:
            // The low 16 bits must be 1 and the top byte is the frequency number, already counted
            // from 1. A value of 0x03000001 passes the test and gives n = 3, used without adding
            // 1.
            if (m_nTransmitMode == kModeOwnChannel && (value & 0xFFFF) == 1 && m_pTransmitCard != nullptr) {
                // The reporting card is the transmit channel or its partner;
                // both carry the same frequency list.
                const int n = static_cast<int>((static_cast<uint32_t>(value) >> 24) & 0xFF);
                SetChannelName(FrequencyName(m_pTransmitCard, n), 1);
            }
            break;
        case StatusEvent::Mute:
            // The indicator changes only when the event and the channel's mute state agree, so a
            // mute event for a channel that is not muted leaves it alone.
            if (value != 0 && IsChannelMuted(card, subIndex) != 0) {
                AddState(kIndicatorMute, 1);
            } else if (value == 0 && IsChannelMuted(card, subIndex) == 0) {
                RemoveState(kIndicatorMute, 1);
            }
            break;
        case StatusEvent::Patch:
        case StatusEvent::PatchGroupStatus:
            // On a TRC, a group number above LastRadioPatch is not shown as a radio patch and
            // leaves the flag, reminder and indicator as they were.
            if (trc != nullptr && GetChannelPatchNumber(card, 0) > PatchGroup::LastRadioPatch) {
                break;
            }
            // The low byte is the on state and the bits above it the group: 0x0201 means on, group
            // 2.
            m_nChannelPatch = (value & 0xFF) != 0 ? 1 : 0;
            UpdatePatchReminder(PatchFlags() ? 1 : 0);
            if (m_nChannelPatch != 0) {
                if (CChannelCellView* view = CellView()) {
                    view->SetPatchNumber(static_cast<int>(value >> 8));
                }
                AddState(kIndicatorPatch, 1);
            } else {
                RemoveState(kIndicatorPatch, 1);
            }
            break;
        case StatusEvent::Volume:
            RemoveState(kIndicatorMute, 1);
            break;
        case StatusEvent::Monitor:
            ShowState(kIndicatorMonitor, value != 0);
            break;
        case StatusEvent::PhonePatch:
            m_nPhonePatch = value != 0 ? 1 : 0;
            UpdatePatchReminder(PatchFlags() ? 1 : 0);
            ShowState(kIndicatorPhonePatch, value != 0);
            break;
        case StatusEvent::R2Mute:
            if (trc != nullptr) {
                ShowState(kIndicatorR2Mute, trc->GetR2MuteState() == 1);
            }
            break;
        case StatusEvent::RepeaterDisable:
            if (trc != nullptr) {
                ShowState(kIndicatorRepeaterDisable, trc->GetRepeaterState() != 1);
            }
            break;
        case StatusEvent::Select:
            // The cell also hears events at its separate transmit address. Selecting that channel
            // elsewhere must not mark this cell's receive channel as selected.
            if (m_nTransmitMode == kModeOtherChannel &&
                static_cast<uint16_t>(subValue) == m_wTransmitAddress) {
                break;
            }
            if (value == 0) {
                RemoveState(kIndicatorSelect, 1);
            } else {
                RemoveState(kIndicatorMute, 0);
                AddState(kIndicatorSelect, 1);
            }
            break;
        case StatusEvent::SelfRepeat:
            if (trc != nullptr) {
                ShowState(kIndicatorSelfRepeat, trc->GetSelfRepeatState() == 1);
            }
            break;
        case StatusEvent::CardFailure:
            if (value != 0) {
                AddActivity(kIndicatorFail, 1);
                StopCallFlash();
            } else {
                // The offline event can only add its indicator, so a cleared failure has to remove
                // both.
                RemoveActivity(kIndicatorFail, 1);
                RemoveActivity(kIndicatorOffline, 1);
            }
            break;
        case StatusEvent::CardOffLine:
            AddActivity(kIndicatorOffline, 1);
            StopCallFlash();
            break;
        case StatusEvent::Busy:
            OnBusyStatus(subValue, value, source);
            break;
        case StatusEvent::CrossBusy:
        case StatusEvent::LocalBusy: {
            const int code = event == StatusEvent::CrossBusy ? kIndicatorCrossBusy : kIndicatorLocalBusy;
            // Values other than 0 and 1 leave the indicator unchanged.
            if (value == 0 || value == 1) {
                ShowActivityCode(code, value == 1);
            }
            break;
        }
        case StatusEvent::Assignment:
            if (GetBindingKind() == BIND_ASSIGNABLE) {
                RegisterByResource();
            }
            break;
        default:
            break;
    }
    return 0;
}

void CChannelCellHndlr::OnIndication(int code, intptr_t value, const void* source) {
    switch (code) {
        case kIndicatorTakeover:
            ShowActivityCode(kIndicatorTakeover, value != 0);
            break;
        case kIndicatorCall: {
            // A call indication carrying a source is skipped. The rest are checked against the
            // channel's receive state, and the flash starts or stops only when both agree.
            if (source != nullptr) {
                break;
            }
            int subIndex = 0;
            CCardDef* card = GetCard(&subIndex);
            const int32_t light = card != nullptr ? GetChannelRxState(card, subIndex) : 0;
            if (value != 0 && light != 0) {
                StartCallFlash();
                UpdatePatchReminder(0);
            } else if (value == 0 && light == 0) {
                // The flash must stop first: UpdatePatchReminder refuses to arm while m_nCallFlash
                // is set.
                StopCallFlash();
                UpdatePatchReminder(PatchFlags() ? 1 : 0);
            }
            break;
        }
        case kIndicatorBlank:
            ResetIndicators();
            break;
        case kIndicatorEip:
            ShowState(kIndicatorEip, value != 0);
            break;
        case kIndicatorConference:
        case kIndicatorBusyConference: {
            int subIndex = 0;
            CCardDef* card = GetCard(&subIndex);
            if (!IsTrc(card)) {
                break;
            }
            // The indication's own value is not used; the channel's patch number decides whether
            // the indicator is on.
            ShowState(code, GetChannelPatchNumber(card, 0) != 0);
            break;
        }
        default:
            break;
    }
}

// Two values select the case. Both 0 means the channel is idle; value set with subValue 0 shows it
// busy and ends the cell's own transmit state; both set marks the cell as transmitting. Value 0
// with a nonzero subValue is ignored.
void CChannelCellHndlr::OnBusyStatus(intptr_t subValue, intptr_t value, const void* source) {
    if (value == 0 && subValue == 0) {
        // These go without a redraw, and the removal after the loop redraws once for all of them,
        // so no intermediate indicator appears.
        for (int code : {kIndicatorBusy, kIndicatorIntercom, kIndicatorCrossBusy, kIndicatorLocalBusy}) {
            RemoveActivity(code, 0);
        }
        RemoveActivity(kIndicatorXmit, 1);
        m_nOwnTransmit = 0;
        UpdatePatchReminder(PatchFlags() ? 1 : 0);
        return;
    }
    if (value == 0) {
        return;
    }
    if (subValue == 0) {
        for (int code : {kIndicatorIntercom, kIndicatorXmit, kIndicatorCrossBusy, kIndicatorLocalBusy}) {
            RemoveActivity(code, 0);
        }
        m_nOwnTransmit = 0;
        UpdatePatchReminder(PatchFlags() ? 1 : 0);
        // Shown even when "Busy" was listed already: an alert tone's "Xmit"
        // above it has just gone without being shown.
        if (AddActivity(kIndicatorBusy, 1) == 0) {
            ShowActivity();
        }
        return;
    }
    // A channel already shown busy keeps that indicator, and the cell is not marked as
    // transmitting.
    if (IsBusyShown()) {
        UpdatePatchReminder(PatchFlags() ? 1 : 0);
        return;
    }
    // Set before the reminder is disarmed, so later patch events cannot arm it again until the
    // transmission ends or the channel turns busy.
    m_nOwnTransmit = 1;
    UpdatePatchReminder(0);
    // A notice with a source shows the intercom indicator, one without shows the transmit
    // indicator.
    AddActivity(source != nullptr ? kIndicatorIntercom : kIndicatorXmit, 1);
}
