/*
 * Drives a key whose function lives in a channel card: a key event becomes a one-byte command, and
 * the key's look follows later from the card's report. OnKey picks the target cards by binding, or
 * starts a mode that OnChannelKey finishes on the next channel cell. Commands go out through
 * SendSwitch, with m_kind giving the opcode, bytes and latched state that differ between keys.
 * OnStatus brings m_nOn and the key state in line with the card.
 */
#include "runtime/keys/voting/CChannelSwitchHndlr.h"

#include "model/CCardArray.h"
#include "model/CData.h"
#include "model/cards/CCardDef.h"
#include "runtime/core/app/RuntimeGlobals.h"
#include "runtime/core/cards/CCardTable.h"
#include "runtime/core/cards/CRtTrcInfo.h"
#include "runtime/keys/core/CRtFunction.h"
#include "runtime/keys/core/ChannelChecks.h"
#include "runtime/keys/core/OperatorMessages.h"

CChannelSwitchHndlr::CChannelSwitchHndlr(const SChannelSwitch& kind) : m_kind(kind) {}

void CChannelSwitchHndlr::Refuse(int code, int event) {
    // A release returns at once, so a refused stroke shows its message only for the press.
    if (event != 1) {
        return;
    }
    ShowOperatorMessage(code);
    m_nOn = 0;
    SetKeyState(0, nullptr, 1);
}

int CChannelSwitchHndlr::SendSwitch(uint16_t address, int pressed) {
    uint8_t* packet = NewPacketTo(static_cast<uint16_t>(address & 0x00FF), m_kind.opcode, 0, 1);
    // The two bytes are complements: a press byte of 1 is released with 0, a press byte of 0 with
    // 1.
    const uint8_t releaseByte = m_kind.pressByte != 0 ? 0 : 1;
    packet[CardPacket::kHeaderSize] = pressed == 1 ? m_kind.pressByte : releaseByte;
    SendCommands();
    return 1;
}

int CChannelSwitchHndlr::IsLatchedState(const CCardDef* card) const {
    // A null card, or one that is not a TRC, counts as not latched.
    const auto* trc = dynamic_cast<const CRtTrcInfo*>(card);
    if (trc == nullptr) {
        return 0;
    }
    return (trc->*m_kind.readState)() == m_kind.latchedState ? 1 : 0;
}

int CChannelSwitchHndlr::OnKey(CKeyView* view, int event, CCanvas* dc, int viewResult) {
    CKeyPressHndlr::OnKey(view, event, dc, viewResult);
    const int pressed = event == 1 ? 1 : 0;
    switch (GetBindingKind()) {
        case BIND_CHANNEL_CELL_CONTROL:
            BeginChannelKeyMode(m_kind.functionType, event);
            break;
        case BIND_SELECTED_CHANNEL: {
            CCardArray cards(kHandlerArraySize);
            const int code = BuildSelectedChannelList(cards, false);
            // An empty list is refused as well, even when the code is 0.
            if (code != 0 || cards.GetLastUsedIndex() < 0) {
                Refuse(code, event);
                break;
            }
            for (int i = 0; i <= cards.GetLastUsedIndex(); ++i) {
                if (const auto* card = dynamic_cast<const CCardDef*>(cards.GetAt(i))) {
                    SendSwitch(CardDataAddress(card->m_card), pressed);
                }
            }
            break;
        }
        default: {
            int subIndex = 0;
            CCardDef* card = FindBoundCard(subIndex, true);
            const int code = CheckChannelUsable(card);
            // The card is dereferenced only once this check has given 0.
            if (code != 0) {
                Refuse(code, event);
                break;
            }
            SendSwitch(CardDataAddress(card->m_card), pressed);
            break;
        }
    }
    return 1;
}

int CChannelSwitchHndlr::OnChannelKey(CRtFunction* other, int event) {
    CKeyPressHndlr* cell = other != nullptr ? other->GetHandler() : nullptr;
    CCardDef* trc = cell != nullptr ? cell->GetTrcCard() : nullptr;
    if (trc == nullptr) {
        ReportChannelKeyError(other, event);
    } else if (const int code = CheckChannelUsable(trc); code != 0) {
        Refuse(code, event);
    } else {
        // Toggle from what the card reports: a latched state switches off.
        SendSwitch(CardDataAddress(trc->m_card), IsLatchedState(trc) != 0 ? 0 : 1);
    }
    // Runs after a refusal or an error too, so one cell press uses up the mode.
    EndMode(m_kind.functionType, 0, this);
    return 1;
}

int CChannelSwitchHndlr::OnStatus(int event, intptr_t /*value*/, intptr_t state, const void* /*source*/) {
    if (event != m_kind.functionType) {
        return 0;
    }
    // The card index of the address; a receiver's sub-index is dropped.
    const CCardDef* card = TheCardTable().GetCard(static_cast<int>(state & 0xFF));
    if (card == nullptr) {
        return 0;
    }
    const int latched = IsLatchedState(card);
    const int shown = GetKeyState();
    // Writes only on a difference, so repeated reports of one state change nothing. With a
    // latchedState of 0, a card reporting 0 latches a released key.
    if (shown == 0 && latched == 1) {
        m_nOn = 1;
        SetKeyState(1, nullptr, 1);
    } else if (shown == 1 && latched == 0) {
        m_nOn = 0;
        SetKeyState(0, nullptr, 1);
    }
    return 0;
}
