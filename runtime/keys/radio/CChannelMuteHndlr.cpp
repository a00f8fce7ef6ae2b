/*
 * Sets a channel to its mute level at this position or back to its volume level, for this key and
 * for other handlers that call the two free functions. ApplyChannelMute is where the level is
 * chosen and sent; ToggleChannelMute adds the refusal and the announcement. A key with a channel
 * is checked in CanPress and acts in OnKey, while a key in the cell control mode starts the mode
 * in OnKey and acts in OnChannelKey. OnStatus keeps the key in step with changes made elsewhere.
 */
#include "runtime/keys/radio/CChannelMuteHndlr.h"

#include "model/CData.h"
#include "model/HandlerEvents.h"
#include "model/OperatorMessageIds.h"
#include "model/cards/CCardDef.h"
#include "runtime/core/cards/CKeyHandlerHost.h"
#include "runtime/core/device/CFunctionHndlr.h"
#include "runtime/keys/core/CRtFunction.h"
#include "runtime/keys/core/ChannelState.h"
#include "runtime/keys/core/OperatorMessages.h"
#include "runtime/keys/radio/ChannelVolumeLevels.h"

IMPLEMENT_SERIAL_CLASS(CChannelMuteHndlr, CKeyPressHndlr, 0)

namespace {}  // namespace

void ApplyChannelMute(CKeyPressHndlr& handler, CCardDef* card, int subIndex, bool mute, bool send) {
    handler.SetMuteLevel(mute ? GetMuteLevel(card, subIndex) : GetChannelVolumeLevel(card, subIndex));
    if (!send) {
        return;
    }
    // The card is dereferenced from here on, so it must not be null when send is set.
    handler.SendMuteLevel(CardSubAddress(card->m_card, subIndex),
                          static_cast<uint8_t>(GetChannelSelectState(card, subIndex)));
    handler.SendCommands();
    SetChannelMuted(mute ? 1 : 0, card, subIndex);
}

int ToggleChannelMute(CKeyPressHndlr& handler, CCardDef* card, int subIndex, uint16_t address) {
    const bool mute = IsChannelMuted(card, subIndex) == 0;
    // Selection is tested only when about to mute, so a channel that is both muted and selected
    // can still be unmuted.
    if (mute && GetChannelSelectState(card, subIndex) != 0) {
        ShowOperatorMessage(OperatorMessageId::SelectedCannotMute);
        return 0;
    }
    ApplyChannelMute(handler, card, subIndex, mute, true);
    NotifyByResource(address, CChannelMuteHndlr::kFunctionType, handler.GetMuteLevel(), mute ? 1 : 0,
                     &handler);
    return 1;
}

int CChannelMuteHndlr::CanPress(int& event) {
    if (CKeyPressHndlr::CanPress(event) == 0) {
        return 0;
    }
    if (GetBindingKind() == BIND_CHANNEL_CELL_CONTROL || m_pCurrentCard == nullptr) {
        return 1;
    }
    // Event 0 is let through, so a key can be released even if its channel has been selected
    // meanwhile.
    if ((event == 1 || event == -1) && GetChannelSelectState(m_pCurrentCard, m_nSubIndex) != 0) {
        ShowOperatorMessage(OperatorMessageId::SelectedCannotMute);
        return 0;
    }
    // Event -1 first unmutes the channel and announces that with a null source, so this key's
    // OnStatus does not ignore it; the event then goes on as an ordinary press.
    if (event == -1) {
        ApplyChannelMute(*this, m_pCurrentCard, m_nSubIndex, false, true);
        NotifyByResource(m_wAddress, kFunctionType, m_byMuteLevel, 0, nullptr);
        event = 1;
    }
    return 1;
}

int CChannelMuteHndlr::OnKey(CKeyView* view, int event, CCanvas* dc, int viewResult) {
    CKeyPressHndlr::OnKey(view, event, dc, viewResult);
    if (GetBindingKind() == BIND_CHANNEL_CELL_CONTROL) {
        BeginChannelKeyMode(kFunctionType, event);
    } else if (m_pCurrentCard != nullptr) {
        // The base OnKey must run first: the new level follows m_nOn as it stands after that call,
        // not the event.
        ApplyChannelMute(*this, m_pCurrentCard, m_nSubIndex, m_nOn != 0, true);
        NotifyByResource(m_wAddress, kFunctionType, m_byMuteLevel, event, this);
    }
    return 1;
}

int CChannelMuteHndlr::OnChannelKey(CRtFunction* other, int event) {
    // The mode ends before the cell is examined, so it is over even when the card is missing or
    // the toggle is refused.
    EndMode(kFunctionType, 0, this);
    CKeyPressHndlr* cell = other != nullptr ? other->GetHandler() : nullptr;
    int subIndex = 0;
    uint16_t address = kNoAddress;
    CCardDef* card = cell != nullptr ? cell->GetCard(&subIndex, &address) : nullptr;
    if (card == nullptr) {
        if (event == 1) {
            ShowOperatorMessage(OperatorMessageId::CardFailed);
        }
        return 1;
    }
    if (ToggleChannelMute(*this, card, subIndex, address) != 0) {
        m_wAddress = address;
    }
    return 1;
}

int CChannelMuteHndlr::OnStatus(int event, intptr_t value, intptr_t state, const void* source) {
    if (source == this) {
        return 0;
    }
    if (event == kFunctionType) {
        m_byMuteLevel = static_cast<uint8_t>(value);
        return OnNotify(GetFunctionType(), GetBindingKind(), state, source);
    }
    if ((event == StatusEvent::Volume && state == 1) || event == StatusEvent::Select) {
        m_nOn = 0;
        SetKeyState(0, nullptr, 1);
    }
    return 0;
}
