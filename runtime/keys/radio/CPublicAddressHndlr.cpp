/*
 * Switches a public address path on and off at a card and remembers the card index for the later
 * off. CanPress runs first: it picks the card, stores it in m_pCurrentCard and decides whether the
 * event may go on. OnKey then lets the base class update m_nOn and has SendPath build and send the
 * matching command. m_nPathCard joins the two halves, since it marks the path as on and names the
 * card that must get the off.
 */
#include "runtime/keys/radio/CPublicAddressHndlr.h"

#include "model/CData.h"
#include "model/OperatorMessageIds.h"
#include "model/cards/CCardDef.h"
#include "model/cards/CTrcInfo.h"
#include "model/cards/CTriInfo.h"
#include "runtime/core/app/CPositionRuntime.h"
#include "runtime/core/app/CPositionState.h"
#include "runtime/core/cards/CCardTable.h"
#include "runtime/core/cards/CRtTrcInfo.h"
#include "runtime/core/cards/CRtTriInfo.h"
#include "runtime/core/device/CFunctionHndlr.h"
#include "runtime/keys/core/CKeyFamilyHost.h"
#include "runtime/keys/core/OperatorMessages.h"
#include "runtime/keys/radio/CTransmitBaseHndlr.h"

IMPLEMENT_SERIAL_CLASS(CPublicAddressHndlr, CKeyPressHndlr, 0)

namespace {

constexpr int32_t kLoggingOutputPa = 1;

// Whether the channel's card routes its logging output to public address;
// cards of other types have no such setting and pass.
bool IsSetUpForPa(const CCardDef& card) {
    if (const auto* trc = dynamic_cast<const CTrcInfo*>(&card)) {
        return trc->m_nLoggingOutput == kLoggingOutputPa;
    }
    if (const auto* tri = dynamic_cast<const CTriInfo*>(&card)) {
        return tri->m_nLoggingOutput == kLoggingOutputPa;
    }
    return true;
}

// The card's public address busy flag and the position holding the path.
bool GetPaBusy(const CCardDef& card, uint16_t& source) {
    // The source is written for these two card types and left untouched for others, so callers set
    // it to 0 first.
    if (const auto* trc = dynamic_cast<const CRtTrcInfo*>(&card)) {
        source = trc->GetPaBusySource();
        return trc->IsPaBusy() != 0;
    }
    if (const auto* tri = dynamic_cast<const CRtTriInfo*>(&card)) {
        source = tri->GetPaBusySource();
        return tri->IsPaBusy() != 0;
    }
    return false;
}

bool IsHeldHere(const CPositionState& state, const CCardDef& card) {
    uint16_t source = 0;
    return GetPaBusy(card, source) && source == state.GetOwnAddress();
}

}  // namespace

CPublicAddressHndlr::~CPublicAddressHndlr() {
    if (IsPathOn()) {
        SendPath(false);
    }
}

int CPublicAddressHndlr::CanPress(int& event) {
    if (event == 3) {
        return 0;
    }
    const bool press = event == 1 || event == -1;
    // The key's own channel comes first and the primary card is the fallback. The result is stored
    // even when null, which makes OnKey return without sending.
    CCardDef* card = GetCard(&m_nSubIndex, &m_wAddress);
    if (card == nullptr) {
        card = m_pPrimaryCard;
    }
    m_pCurrentCard = card;
    if (card == nullptr) {
        if (press) {
            ShowOperatorMessage(OperatorMessageId::ChannelFailed);
        }
        return 0;
    }
    if (!press) {
        // A release must reach the card whenever this key switched the path
        // on, even before the card reported it held.
        return (IsPathOn() || IsHeldHere(Runtime().PositionState(), *card)) ? 1 : 0;
    }
    // The checks run from card state to setup to busy path, and the first that fails shows its
    // message, so one refused press gives one message.
    if (card->GetCardState() != CRtCardDef::kCardReady) {
        ShowOperatorMessage(OperatorMessageId::ChannelFailed);
        return 0;
    }
    if (!IsSetUpForPa(*card)) {
        ShowOperatorMessage(OperatorMessageId::NotSetUpForPa);
        return 0;
    }
    uint16_t source = 0;
    // With own address 5 and priority off, a path busy from 7 is refused, while one busy from 5
    // passes because this position already holds it.
    if (GetPaBusy(*card, source) && source != Runtime().PositionState().GetOwnAddress() &&
        Runtime().PositionState().IsPriorityTransmit() == 0) {
        ShowOperatorMessage(OperatorMessageId::PaBusy);
        return 0;
    }
    return 1;
}

int CPublicAddressHndlr::OnKey(CKeyView* view, int event, CCanvas* dc, int viewResult) {
    // The base class has to run first, because the code below reads the m_nOn it leaves behind.
    CKeyPressHndlr::OnKey(view, event, dc, viewResult);
    if (m_pCurrentCard == nullptr) {
        return 1;
    }
    // The telephone conference hears of the microphone going out on the
    // public address, as of any transmit.
    SendPath(m_nOn != 0);
    KeyFamilyHost().OnTransmitKey(m_nOn != 0 ? 1 : 0);
    return 1;
}

void CPublicAddressHndlr::SendPath(bool on) {
    // An off without a recorded index goes to the current card. This happens when CanPress lets a
    // release through because the card reports this position as holder, although this key did not
    // switch the path on.
    CCardDef* card = on                 ? m_pCurrentCard
                     : m_nPathCard >= 0 ? TheCardTable().GetCard(m_nPathCard)
                                        : m_pCurrentCard;
    // Cleared before the null test, so the key counts as off even when the recorded card is gone.
    // A successful on sets it again below.
    m_nPathCard = -1;
    if (card == nullptr) {
        return;
    }
    const uint8_t priority = CTransmitBaseHndlr::PriorityFlag();
    if (on) {
        uint8_t* packet = NewPacket(kCommand, 1, 3, &card->m_card);
        packet[CardPacket::kHeaderSize] = priority;
        packet[CardPacket::kHeaderSize + 1] = 0;
        packet[CardPacket::kHeaderSize + 2] = CTransmitBaseHndlr::OwnAudioSlot();
        m_nPathCard = CTransmitBaseHndlr::CardIndexOf(card);
    } else {
        // The off packet has two data bytes, not three: the zero byte of the on packet is absent,
        // so the audio slot moves from offset 2 to offset 1.
        uint8_t* packet = NewPacket(kCommand, 0, 2, &card->m_card);
        packet[CardPacket::kHeaderSize] = priority;
        packet[CardPacket::kHeaderSize + 1] = CTransmitBaseHndlr::OwnAudioSlot();
    }
    SendCommands();
}
