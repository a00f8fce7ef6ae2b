/*
 * Ties a key's handler to the card or channel its function data names and runs the press and mode
 * logic the key families build on. RegisterHandler lists the handler by function type, card
 * address or assignable channel, so that events can find it. CanPress then checks before an action
 * that a primary or backup card is usable, binding late where needed. Mode keys announce
 * themselves through BeginChannelKeyMode, end through EndMode, and follow one another through
 * OnNotify. The free functions at the end resolve assigned channels and choose between linked
 * cards.
 */
#include "runtime/keys/core/CKeyPressHndlr.h"

#include <algorithm>
#include <array>

#include "model/CData.h"
#include "model/CardOpcodes.h"
#include "model/FunctionTypeIds.h"
#include "model/OperatorMessageIds.h"
#include "model/cards/CCardDef.h"
#include "model/keys/KeyTypeTable.h"
#include "runtime/core/app/CPositionRuntime.h"
#include "runtime/core/app/CPositionState.h"
#include "runtime/core/cards/CCardTable.h"
#include "runtime/core/cards/CKeyHandlerHost.h"
#include "runtime/core/cards/CRtPicInfo.h"
#include "runtime/core/cards/ChannelStatus.h"
#include "runtime/core/device/CPacketSender.h"
#include "runtime/keys/core/CKeyView.h"
#include "runtime/keys/core/COperatorMessageHost.h"
#include "runtime/keys/core/CRtFunction.h"
#include "runtime/keys/core/HandlerRegistries.h"
#include "runtime/keys/core/PendingModeFunction.h"

IMPLEMENT_SERIAL_CLASS(CKeyPressHndlr, CFunctionHndlr, 0)

namespace {

// Function types that may work on a TRI receiver through an assignable
// channel: Channel Cell, Channel Mute, Channel Patch, Channel Volume, Select.
constexpr std::array<int, 5> kTriCapableTypes{FunctionTypeId::ChannelCell, FunctionTypeId::ChannelMute,
                                              FunctionTypeId::ChannelPatch, FunctionTypeId::ChannelVolume,
                                              FunctionTypeId::Select};

// The function type announced to the keys that follow a mode.
constexpr int kModeEvent = 32;

// Operator messages of a refused press.

// The card type a binding kind needs; 0 for a kind bound to no card.
int CardTypeForBinding(int kind) {
    switch (kind) {
        case BIND_TRC:
            return kCardTypeTrc;
        case BIND_PIC:
            return kCardTypePic;
        case BIND_TRI:
        case BIND_TRI_RECEIVERS:
            return kCardTypeTri;
        case BIND_PIC_AD:
            return kCardTypeAdc;
        case BIND_QPL:
            return kCardTypeQpl;
        case BIND_QTI:
            return kCardTypeQti;
        // FindBoundCard takes 0 as "no card fits"; assignable channels don't come through here,
        // since it checks their card type itself.
        default:
            return 0;
    }
}

}  // namespace

const CData* FunctionDataOf(const CRtFunction* function) {
    if (function == nullptr) {
        return nullptr;
    }
    // A view's data wins even when it is null; the handler's own data is asked only for a function
    // without a view.
    if (const CKeyView* view = function->GetKeyView()) {
        return view->GetFunctionData();
    }
    const CKeyPressHndlr* handler = function->GetHandler();
    return handler != nullptr ? handler->m_pFunctionData : nullptr;
}

int FunctionTypeOf(const CRtFunction* function) {
    const CData* data = FunctionDataOf(function);
    return data != nullptr ? data->FunctionTypeId() : 0;
}

int BindingKindOf(const CRtFunction* function) {
    const CData* data = FunctionDataOf(function);
    return data != nullptr ? data->m_wBindingKind : 0;
}

namespace {

// For these kinds FindBoundCard takes the sub-index from the function data; other fixed bindings
// use 0.
bool BindingHasSubIndex(int kind) {
    return kind == BIND_TRI || kind == BIND_TRI_RECEIVERS || kind == BIND_QPL || kind == BIND_QTI;
}

}  // namespace

CKeyPressHndlr::CKeyPressHndlr() : CKeyPressHndlr(nullptr) {}

// The runtime pointer is set even without a function, to the running position, because the
// destructor needs its timed-handler array and selection list.
CKeyPressHndlr::CKeyPressHndlr(CRtFunction* function)
    : m_pRtFunction(function),
      m_pRuntime(function != nullptr ? &function->Runtime() : &ThePositionRuntime()) {}

// Takes the handler out of each list that could still call it. The function data must still exist
// at this point, since the type and assignable entries are looked up through it.
CKeyPressHndlr::~CKeyPressHndlr() {
    if (m_pRtFunction != nullptr && GetPendingModeFunction() == m_pRtFunction) {
        SetPendingModeFunction(nullptr);
    }
    CKeyPressHndlr::UnregisterResource();
    CKeyPressHndlr::UnregisterType();
    UnregisterAssignable();
    RemoveFromCaptionRegistries(this);
    // A family whose timer runs in the timed-handler array takes it out when
    // the timer stops, and a selected channel's key leaves the selection when
    // it is unselected; a handler that goes while still in either leaves no
    // entry for the next tick or the next transmit on the selection to call.
    Runtime().TimedHandlerArray().Remove(this);
    Runtime().SelectionList().Remove(this);
}

// Has to come before RegisterHandler, which reads the binding from the data set here. Attaching
// null clears the function and its data but keeps the last runtime.
void CKeyPressHndlr::Attach(CRtFunction* function) {
    m_pRtFunction = function;
    if (function != nullptr) {
        m_pRuntime = &function->Runtime();
    }
    const CKeyView* view = function != nullptr ? function->GetKeyView() : nullptr;
    m_pFunctionData = view != nullptr ? view->GetFunctionData() : nullptr;
}

CKeyView* CKeyPressHndlr::GetKeyView() const {
    return m_pRtFunction != nullptr ? m_pRtFunction->GetKeyView() : nullptr;
}

int CKeyPressHndlr::GetFunctionType() const {
    return m_pFunctionData != nullptr ? m_pFunctionData->FunctionTypeId() : 0;
}

int CKeyPressHndlr::GetBindingKind() const {
    return m_pFunctionData != nullptr ? m_pFunctionData->m_wBindingKind : 0;
}

void CKeyPressHndlr::RegisterHandler() {
    switch (GetBindingKind()) {
        case BIND_NONE:
        case BIND_CHANNEL_CELL_CONTROL:
        case BIND_LOCAL_POSITION:
        case BIND_SELECTED_CHANNEL:
        case BIND_ALL_CHANNELS:
        case BIND_NOT_BOUND:
            RegisterByType();
            break;
        case BIND_TRC:
        case BIND_PIC:
        case BIND_TRI:
        case BIND_TRI_RECEIVERS:
        case BIND_PIC_AD:
        case BIND_QPL:
        case BIND_QTI:
            RegisterByResource();
            break;
        case BIND_ASSIGNABLE:
            // The data can't be null here, because GetBindingKind answers 0 without it. No card is
            // looked up yet; CanPress does that, as the assignment may change later.
            AssignableChannelRegistry().Add(m_pFunctionData->m_wAssignableChannel, this);
            break;
        default:
            // Bound above the card (0x0800), none at all, or unknown: not listed.
            break;
    }
}

void CKeyPressHndlr::InitHandler() {}

// RegisterByResource may have overwritten the registered key with a card address, so the entry is
// also removed under the type from the function data.
void CKeyPressHndlr::UnregisterType() {
    FunctionTypeRegistry().Remove(m_wRegisteredKey, this);
    if (m_pFunctionData != nullptr) {
        FunctionTypeRegistry().Remove(m_pFunctionData->FunctionTypeId(), this);
    }
}

void CKeyPressHndlr::UnregisterResource() {
    ResourceRegistry().Remove(m_wRegisteredKey, this);
    // A handler that registers by type after its card (the Assignment Place
    // Holder's init) no longer holds the card's address in the registered
    // key: take out the entry under the address it was added with.
    if (m_wResourceKey != kNoAddress) {
        ResourceRegistry().Remove(m_wResourceKey, this);
        m_wResourceKey = kNoAddress;
    }
}

void CKeyPressHndlr::UnregisterAssignable() {
    if (m_pFunctionData != nullptr) {
        AssignableChannelRegistry().Remove(m_pFunctionData->m_wAssignableChannel, this);
    }
}

void CKeyPressHndlr::RegisterByType() {
    if (m_pFunctionData == nullptr) {
        return;
    }
    m_wRegisteredKey = m_pFunctionData->FunctionTypeId();
    FunctionTypeRegistry().Add(m_wRegisteredKey, this);
}

// Finds the card the data names, lists the handler under its address and notes the linked card as
// backup. The bound card is listed even while it is failed, because FindBoundCard is called
// without fallback; only the current card and address below move to the backup.
void CKeyPressHndlr::RegisterByResource() {
    // FindBoundCard restores the caller's sub-index on failure, so starting from 0 leaves 0 when
    // no card is found.
    m_nSubIndex = 0;
    uint16_t address = kNoAddress;
    m_pPrimaryCard = FindBoundCard(m_nSubIndex, false, &address);
    m_pBackupCard = nullptr;
    if (m_pPrimaryCard != nullptr) {
        // Must precede the new key: once both keys are overwritten, the entry under the old
        // address could no longer be found.
        UnregisterResource();
        m_wRegisteredKey = address;
        AddToResourceRegistry();
        m_pBackupCard = GetLinkedCard(m_pPrimaryCard);
    }
    m_pCurrentCard = m_pPrimaryCard;
    // May switch m_pCurrentCard to the backup, so the address is built from the card chosen here
    // with the same sub-index. With neither usable, both are cleared.
    if (SelectUsableCard(m_pCurrentCard) != 0) {
        m_wAddress = CardSubAddress(m_pCurrentCard->m_card, m_nSubIndex);
    } else {
        m_wAddress = kNoAddress;
        m_pCurrentCard = nullptr;
    }
}

void CKeyPressHndlr::AddToResourceRegistry() {
    m_wResourceKey = m_wRegisteredKey;
    ResourceRegistry().Add(m_wRegisteredKey, this);
}

// Tells the view whether a channel is assigned, not whether it works: a failed card still counts
// as assigned.
void CKeyPressHndlr::UpdateCardFlag() {
    int subIndex = 0;
    const int assigned = FindAssignedCard(subIndex) != nullptr ? 1 : 0;
    if (CKeyView* view = GetKeyView()) {
        view->SetChannelAssigned(assigned);
    }
}

// Judges both cards afresh on each call, so a changeover to the backup, or back, needs no new
// registration. The outputs may be null and are left untouched when no card is usable.
CCardDef* CKeyPressHndlr::GetCard(int* subIndex, uint16_t* address) {
    CCardDef* card = nullptr;
    if (IsCardUsable(m_pPrimaryCard)) {
        card = m_pPrimaryCard;
    } else if (IsCardUsable(m_pBackupCard)) {
        card = m_pBackupCard;
    } else {
        return nullptr;
    }
    if (subIndex != nullptr) {
        *subIndex = m_nSubIndex;
    }
    if (address != nullptr) {
        *address = CardSubAddress(card->m_card, m_nSubIndex);
    }
    return card;
}

// The card type is reported even when the result is null: 0 for no usable card, otherwise the type
// that was found instead of a TRC. The address is written only for a TRC.
CCardDef* CKeyPressHndlr::GetTrcCard(int* cardType, uint16_t* address) {
    uint16_t found = kNoAddress;
    CCardDef* card = GetCard(nullptr, &found);
    const int type = card != nullptr ? card->GetCardType() : 0;
    if (cardType != nullptr) {
        *cardType = type;
    }
    if (type != kCardTypeTrc) {
        return nullptr;
    }
    if (address != nullptr) {
        *address = found;
    }
    return card;
}

// Works through locals so that the caller's sub-index and address stay as they were when the card
// is missing or no TRI.
CCardDef* CKeyPressHndlr::GetTriCard(int& subIndex, uint16_t* address) {
    int sub = 0;
    uint16_t found = kNoAddress;
    CCardDef* card = GetCard(&sub, &found);
    if (card == nullptr || card->GetCardType() != kCardTypeTri) {
        return nullptr;
    }
    subIndex = sub;
    if (address != nullptr) {
        *address = found;
    }
    return card;
}

// Returns 1 when the key may act and leaves m_pCurrentCard and m_wAddress ready for the command.
// Event 3 is refused at once, and a binding outside the mask passes without a card check.
int CKeyPressHndlr::CanPress(int& event) {
    if (event == 3) {
        return 0;
    }
    const int kind = GetBindingKind();
    constexpr int kCardBindings =
        BIND_TRC | BIND_PIC | BIND_TRI | BIND_TRI_RECEIVERS | BIND_PIC_AD | BIND_ASSIGNABLE;
    if (m_pFunctionData == nullptr || (kind & kCardBindings) == 0) {
        return 1;
    }
    // An assignable channel is resolved again on each press (event 1), since its card may have
    // changed; other events reuse the card found before. A fixed binding without a card is tried
    // again on each call.
    if (m_pPrimaryCard == nullptr || (kind == BIND_ASSIGNABLE && event == 1)) {
        if (kind == BIND_ASSIGNABLE) {
            int subIndex = 0;
            CCardDef* assigned = FindAssignedCard(subIndex);
            if (assigned == nullptr) {
                ShowOperatorMessage(OperatorMessageId::NoChannelAssigned);
                return 0;
            }
            const int type = GetFunctionType();
            if (assigned->GetCardType() == kCardTypeTri &&
                std::find(kTriCapableTypes.begin(), kTriCapableTypes.end(), type) == kTriCapableTypes.end()) {
                ShowOperatorMessage(OperatorMessageId::WrongCardType);
                return 0;
            }
        }
        RegisterByResource();
    }
    m_pCurrentCard = GetCard(nullptr, &m_wAddress);
    if (m_pCurrentCard != nullptr) {
        return 1;
    }
    // Other events, such as the release (0), fail silently, so one refused press doesn't show the
    // message twice.
    if (event == 1 || event == -1) {
        ShowOperatorMessage(OperatorMessageId::CardFailed);
    }
    return 0;
}

int CKeyPressHndlr::OnKey(CKeyView*, int event, CCanvas*, int) {
    m_nOn = event != 0 ? 1 : 0;
    return 1;
}

// Decides what another key's event does to this handler's mode. Its own key goes through the view,
// a key of the same type or a Channel Cell has its own hook, and any other key ends the mode and
// gives 0.
int CKeyPressHndlr::OnOtherKey(CRtFunction* other, int event, CCanvas* dc, int) {
    if (event == 3 || other == nullptr) {
        return 1;
    }
    if (other == m_pRtFunction) {
        CKeyView* view = GetKeyView();
        const int result = view != nullptr ? view->HandlePointer(event, dc) : 0;
        // The on state follows only if the view accepted the event. On release the mode ends with
        // this handler as source, so its own OnNotify skips the announcement.
        if (result > 0) {
            m_nOn = event != 0 ? 1 : 0;
            if (event == 0) {
                EndMode(GetFunctionType(), 0, this);
            }
        }
        return 1;
    }
    // The same-type test comes first, so a Channel Cell handler meets another Channel Cell in
    // OnSameTypeKey, not in OnChannelKey.
    const int otherType = FunctionTypeOf(other);
    if (otherType == GetFunctionType()) {
        return OnSameTypeKey(other, event);
    }
    if (otherType == FunctionTypeId::ChannelCell) {
        return OnChannelKey(other, event);
    }
    EndMode(GetFunctionType(), 0, nullptr);
    return 0;
}

// A release changes nothing. A press ends this mode with a null source, so that this handler's
// OnNotify isn't skipped and can show the key off.
int CKeyPressHndlr::OnSameTypeKey(CRtFunction* other, int event) {
    if (event == 0) {
        return 0;
    }
    EndMode(GetFunctionType(), 0, nullptr);
    return BindingKindOf(other) == BIND_CHANNEL_CELL_CONTROL ? 1 : 0;
}

int CKeyPressHndlr::OnChannelKey(CRtFunction*, int) {
    return 1;
}

void CKeyPressHndlr::EndMode(int functionType, int state, CKeyPressHndlr* source) {
    m_nOn = 0;
    // Cleared before the announcement, so a handler reacting to it finds no pending mode and one
    // it sets isn't wiped afterwards.
    SetPendingModeFunction(nullptr);
    NotifyHandlers(functionType, kModeEvent, state, source);
}

// Answers whether the key latches: by the view's behaviour if there is one, otherwise by the
// binding or the function type's default action.
int CKeyPressHndlr::IsEnabled() {
    if (CKeyView* view = GetKeyView()) {
        return view->GetBehaviourKind() == KEY_ACTION_LATCHING ? 1 : 0;
    }
    if (m_pFunctionData == nullptr) {
        return 0;
    }
    if (GetBindingKind() == BIND_CHANNEL_CELL_CONTROL) {
        return 1;
    }
    return GetKeyTypeDefaults(GetFunctionType()).action == KEY_ACTION_LATCHING ? 1 : 0;
}

void CKeyPressHndlr::Refresh() {
    PrepareCommand(0, 0);
    SendCommands(nullptr);
}

void CKeyPressHndlr::Resend() {
    PrepareCommand(0, 0);
    SendCommands(nullptr);
}

void CKeyPressHndlr::OnSustainTimer(int) {}

void CKeyPressHndlr::OnRightButton(int) {}

void CKeyPressHndlr::OnTransmitRequest(CCardDef*) {}

// Passes its own binding kind on in place of the one received, so OnNotify's kind test holds and
// the function type alone decides.
int CKeyPressHndlr::OnStatus(int event, intptr_t, intptr_t state, const void* source) {
    if (m_pFunctionData == nullptr) {
        return 0;
    }
    return OnNotify(event, GetBindingKind(), state, source);
}

// Follows a mode announced by another handler with the same function type and binding kind. The
// announcer is skipped because it has set its own state. The view gets the full state, while m_nOn
// keeps only whether it is non-zero.
int CKeyPressHndlr::OnNotify(int functionType, intptr_t bindingKind, intptr_t state, const void* source) {
    if (source == this || m_pFunctionData == nullptr || functionType != GetFunctionType() ||
        bindingKind != GetBindingKind()) {
        return 0;
    }
    m_nOn = state != 0 ? 1 : 0;
    SetKeyState(static_cast<int>(state), nullptr, 1);
    return 1;
}

// For address 0x0305 the first two data bytes are 0x30 and 0x05; bits 12-15 of the address are not
// sent.
int CKeyPressHndlr::SendMuteLevel(uint16_t address, uint8_t value) {
    // To the own position, 4 bytes: the sub-index in the high nibble, the
    // card index, the mute level, the value.
    TakePacket(OwnCardPacket(Runtime().PositionState().GetOwnAddress(), CardOp::Level, 0,
                             {static_cast<uint8_t>(((address >> 8) & 0x0F) << 4),
                              static_cast<uint8_t>(address & 0xFF), m_byMuteLevel, value}));
    return 1;
}

// Resolves the binding to a card of the type it needs, or null when the card is missing or of
// another type. On null the sub-index is restored and the address isn't written. For an assignable
// channel the result may already be the linked card, since FindAssignedChannelCard prefers a
// usable one.
CCardDef* CKeyPressHndlr::FindBoundCard(int& subIndex, bool useFallback, uint16_t* address) {
    if (m_pFunctionData == nullptr) {
        return nullptr;
    }
    const int kind = GetBindingKind();
    CCardDef* card = TheCardTable().GetCardOfData(&m_pFunctionData->m_card);
    if (kind != BIND_ASSIGNABLE && card == nullptr) {
        return nullptr;
    }
    const int earlier = subIndex;
    subIndex = 0;
    if (kind == BIND_ASSIGNABLE) {
        card = FindAssignedCard(subIndex);
        const int type = card != nullptr ? card->GetCardType() : 0;
        if (type != kCardTypeTrc && type != kCardTypeTri) {
            card = nullptr;
        }
    } else {
        const int needed = CardTypeForBinding(kind);
        if (needed == 0 || card->GetCardType() != needed) {
            card = nullptr;
        } else if (BindingHasSubIndex(kind)) {
            subIndex = m_pFunctionData->m_wSubIndex;
        }
    }
    if (card == nullptr) {
        subIndex = earlier;
        return nullptr;
    }
    uint16_t found = CardSubAddress(card->m_card, subIndex);
    // With fallback the linked card may stand in, and the address follows it. If neither is
    // usable, the bound card is still returned, with the sub-index the caller passed in.
    if (useFallback) {
        CCardDef* usable = card;
        if (SelectUsableCard(usable) != 0) {
            card = usable;
            found = CardSubAddress(card->m_card, subIndex);
        } else {
            subIndex = earlier;
            found = CardSubAddress(card->m_card, subIndex);
        }
    }
    if (address != nullptr) {
        *address = found;
    }
    return card;
}

CCardDef* CKeyPressHndlr::FindAssignedCard(int& subIndex) {
    if (m_pFunctionData == nullptr) {
        return nullptr;
    }
    return FindAssignedChannelCard(m_pFunctionData->m_wAssignableChannel, subIndex);
}

int CKeyPressHndlr::SetKeyState(int state, CCanvas* dc, int redraw) {
    CKeyView* view = GetKeyView();
    if (view == nullptr) {
        return 0;
    }
    view->SetState(state, dc, redraw);
    return 1;
}

// -1 marks a handler without a view, which keeps it apart from state 0.
int CKeyPressHndlr::GetKeyState() const {
    const CKeyView* view = GetKeyView();
    return view != nullptr ? view->GetState() : -1;
}

const char* CKeyPressHndlr::GetKeyCaption() const {
    const CKeyView* view = GetKeyView();
    return view != nullptr ? view->GetCaption() : nullptr;
}

std::string CKeyPressHndlr::GetKeyCaptionText() const {
    const char* caption = GetKeyCaption();
    if (caption == nullptr) {
        return {};
    }
    // Stops at the first zero or after 31 characters, whichever comes first.
    std::string text(caption, std::find(caption, caption + 31, '\0'));
    std::replace_if(
        text.begin(), text.end(), [](char c) { return c == '\r' || c == '\n'; }, ' ');
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

void CKeyPressHndlr::BeginChannelKeyMode(int functionType, int state) {
    // Keys that announce a setting with the mode pack it above the state's
    // low byte (a frequency, a patch group): a press is a low byte of 1.
    const bool press = (state & 0xFF) == 1;
    // State 0x0201 is a press carrying 2 above the low byte; 0x0200 is not. Only a press makes
    // this key the pending mode and names it as source; otherwise the null source lets its own
    // OnNotify run too.
    if (press) {
        SetPendingModeFunction(m_pRtFunction);
    }
    NotifyHandlers(functionType, kModeEvent, state, press ? this : nullptr);
}

// Names the reason a channel key was refused, on a press only. An assignable key distinguishes no
// channel, a TRI card and a failed card; a null function or any other binding reports a failed
// card.
void CKeyPressHndlr::ReportChannelKeyError(CRtFunction* function, int event) {
    if (event != 1) {
        return;
    }
    CKeyPressHndlr* handler = function != nullptr ? function->GetHandler() : nullptr;
    if (handler != nullptr && handler->GetBindingKind() == BIND_ASSIGNABLE) {
        int subIndex = 0;
        const CCardDef* card = handler->FindAssignedCard(subIndex);
        if (card == nullptr) {
            ShowOperatorMessage(OperatorMessageId::NoChannelAssigned);
        } else if (card->GetCardType() == kCardTypeTri) {
            ShowOperatorMessage(OperatorMessageId::WrongCardType);
        } else {
            ShowOperatorMessage(OperatorMessageId::CardFailed);
        }
        return;
    }
    ShowOperatorMessage(OperatorMessageId::CardFailed);
}

// Reads the assignment record of the position at the own address; channels count from 1, records
// from 0. Null means no assignment or no such card, and the sub-index is then unchanged.
CCardDef* FindAssignedChannelCard(int channel, int& subIndex) {
    const CCardTable& table = TheCardTable();
    const auto position = table.PositionsByIndex().find(ThePositionState().GetOwnAddress());
    if (position == table.PositionsByIndex().end()) {
        return nullptr;
    }
    const auto* pic = dynamic_cast<const CRtPicInfo*>(position->second);
    std::array<uint8_t, CRtPicInfo::kAssignmentRecordSize> record{};
    if (pic == nullptr || pic->GetAssignment(channel - 1, CRtPicInfo::AssignmentRecord(record)) == 0) {
        return nullptr;
    }
    // The record holds the position, the index, then the channel: card
    // index in bits 0-11, receiver (sub-index) in bits 12-15.
    const auto address = static_cast<uint16_t>(record[4] | record[5] << 8);
    // Bytes 0x05 and 0x30 make 0x3005: card index 5, receiver 3.
    const auto found = table.CardsByIndex().find(static_cast<uint16_t>(address & 0x0FFF));
    if (found == table.CardsByIndex().end() || found->second == nullptr) {
        return nullptr;
    }
    CCardDef* card = found->second;
    // The result is ignored on purpose: an unusable card is still returned, so callers can tell a
    // failed card from a missing assignment.
    SelectUsableCard(card);
    subIndex = address >> 12;
    return card;
}

bool IsCardUsable(const CCardDef* card) {
    if (card == nullptr || IsCardFailed(card) != 0) {
        return false;
    }
    // Demo mode waives the ready state, but a card marked failed is refused above in either case.
    return ThePositionState().GetState() == PS_DEMO_MODE || card->GetCardState() == CRtCardDef::kCardReady;
}

// Keeps the given card if usable, otherwise swaps in its usable partner. On 0 the caller's pointer
// is unchanged.
int SelectUsableCard(CCardDef*& card) {
    if (card == nullptr) {
        return 0;
    }
    if (IsCardUsable(card)) {
        return 1;
    }
    CCardDef* linked = GetLinkedCard(card);
    if (IsCardUsable(linked)) {
        card = linked;
        return 1;
    }
    return 0;
}

// Splits the address into card index (low byte) and sub-index (high byte), so 0x0305 means card 5,
// sub-index 3, and applies the same sub-index to the partner. Whether the partner is usable isn't
// checked.
int GetLinkedAddress(uint16_t address, uint16_t& linked) {
    const CCardDef* card = TheCardTable().GetCard(address & 0xFF);
    const CCardDef* partner = GetLinkedCard(card);
    if (partner == nullptr) {
        return 0;
    }
    linked = CardSubAddress(partner->m_card, (address >> 8) & 0xFF);
    return 1;
}

// The named card must be a TRC. The one returned may be its linked card, so its name can differ
// from the one asked for.
CCardDef* FindUsableCardByName(std::string_view name) {
    const CCardTable& table = TheCardTable();
    const int index = table.IndexOfName(name);
    if (index < 0) {
        return nullptr;
    }
    const auto found = table.CardsByIndex().find(static_cast<uint16_t>(index));
    if (found == table.CardsByIndex().end() || found->second == nullptr ||
        found->second->GetCardType() != kCardTypeTrc) {
        return nullptr;
    }
    CCardDef* card = found->second;
    return SelectUsableCard(card) != 0 ? card : nullptr;
}
