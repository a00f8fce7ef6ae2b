/*
 * Keys a channel for intercom, either directly as a Transmit key does or through a mode in which
 * the next channel cell pressed names the channel. In the mode, OnKey only begins or ends it;
 * OnChannelKey then finds the cell's TRC and checks it, and KeyCellChannel keys or unkeys it. Both
 * end in TransmitOnChannel, which also tells the channel's keys. Derived keys replace the packet
 * in PrepareCommand and share TrcForKeyPacket for the unkey case.
 */
#include "runtime/keys/radio/CBaseIntercomHndlr.h"

#include "model/CData.h"
#include "model/CardOpcodes.h"
#include "model/OperatorMessageIds.h"
#include "model/cards/CCardDef.h"
#include "runtime/core/cards/CKeyHandlerHost.h"
#include "runtime/core/cards/CRtTrcInfo.h"
#include "runtime/keys/core/CKeyFamilyHost.h"
#include "runtime/keys/core/CRtFunction.h"
#include "runtime/keys/core/ChannelChecks.h"
#include "runtime/keys/core/OperatorMessages.h"
#include "runtime/keys/core/PendingModeFunction.h"
#include "runtime/keys/radio/TransmitOwnership.h"

IMPLEMENT_SERIAL_CLASS(CBaseIntercomHndlr, CTransmitHndlr, 0)

namespace {

constexpr uint16_t kIntercomPayload = 8;

}  // namespace

CBaseIntercomHndlr::CBaseIntercomHndlr() = default;

CBaseIntercomHndlr::~CBaseIntercomHndlr() = default;

int CBaseIntercomHndlr::CanPress(int& event) {
    if (CTransmitBaseHndlr::CanPress(event) == 0) {
        return 0;
    }
    const int code = GetTransmitCode(event, this, nullptr);
    if (AcceptCode(code, 0) != 0) {
        return 1;
    }
    // A refused release, or a refused press on a key that is already on, returns 0 without a
    // message.
    if ((event == 1 || event == -1) && m_nOn == 0) {
        ShowOperatorMessage(code);
    }
    return 0;
}

int CBaseIntercomHndlr::OnKey(CKeyView* view, int event, CCanvas* dc, int viewResult) {
    // No channel is known yet in this binding, so nothing is keyed here; that waits for
    // OnChannelKey.
    if (GetBindingKind() == BIND_CHANNEL_CELL_CONTROL) {
        m_nOn = event != 0 ? 1 : 0;
        BeginChannelKeyMode(GetFunctionType(), m_nOn);
        return 1;
    }
    return CTransmitHndlr::OnKey(view, event, dc, viewResult);
}

int CBaseIntercomHndlr::OnChannelKey(CRtFunction* other, int event) {
    CKeyPressHndlr* cell = other != nullptr ? other->GetHandler() : nullptr;
    int cardType = 0;
    CCardDef* trc = cell != nullptr ? cell->GetTrcCard(&cardType) : nullptr;
    // Stored even when null, so a cell without a usable TRC does not leave the previous card in
    // place.
    m_pCurrentCard = trc;
    const bool press = event != 0;
    if (trc == nullptr) {
        if (press) {
            ShowOperatorMessage(cardType == kCardTypeTri ? OperatorMessageId::ReceiveOnly
                                                         : OperatorMessageId::ChannelFailed);
        }
        return 1;
    }
    int code = CheckChannelUsable(trc);
    if (code == OperatorMessageId::Transmitting) {
        const CTrcTransmitState state = static_cast<CRtTrcInfo*>(trc)->GetTransmitState();
        CKeyFamilyHost& later = KeyFamilyHost();
        const bool patchOrEip = later.IsPhonePatchHndlr(state.m_pHandler) ||
                                later.IsPhonePatchHndlr(TransmitOwner()) || state.m_pEipOwner != nullptr;
        // A release must pass, because the channel may be transmitting on account of this very key
        // and would otherwise stay keyed. A press passes only when a phone patch or an EIP owner
        // is involved and this key is not an EIP Alert.
        if (!press || (patchOrEip && !IsEipAlertHndlr(this))) {
            code = 0;
        }
    }
    if (code != 0) {
        if (press) {
            ShowOperatorMessage(code);
        } else {
            // A release that cannot be carried out still ends the mode, so it does not stay
            // pending.
            SetPendingModeFunction(nullptr);
        }
        return 1;
    }
    KeyCellChannel(trc, event);
    return 1;
}

void CBaseIntercomHndlr::KeyCellChannel(CCardDef* trc, int event) {
    auto* channel = static_cast<CRtTrcInfo*>(trc);
    bool release = event == 0;
    if (!release) {
        ShowOperatorMessage(0);
        m_nOn = 1;
        NotifyHandlers(GetFunctionType(), kModeEvent, 0, nullptr);
        CTransmitBaseHndlr* eipOwner = channel->GetTransmitState().m_pEipOwner;
        if (IsEipAlertHndlr(this) && eipOwner != nullptr && eipOwner != this) {
            // Another EIP Alert's tone runs here: it stops and its key shows
            // released.
            if (auto* owner = dynamic_cast<CBaseIntercomHndlr*>(eipOwner)) {
                owner->ShowKeyReleased();
            }
            // The press turns into an unkey: this key's own tone is not started, and the block
            // below stops the running one.
            release = true;
        } else if (TransmitOnChannel(trc, 1, 1, 0) == 0) {
            // Keying failed, so the mode is dropped at once instead of waiting for the cell's
            // release.
            SetPendingModeFunction(nullptr);
        }
    }
    if (release) {
        TransmitOnChannel(trc, 0, 1, 0);
        // Ownership is given up only if this key holds it, so another key's transmission keeps its
        // owner.
        if (TransmitOwner() == this) {
            SetTransmitOwner(nullptr);
        }
        SetPendingModeFunction(nullptr);
    }
}

int CBaseIntercomHndlr::TransmitOnChannel(CCardDef* card, int keyFlag, int /*count*/, int hold) {
    const int done = CTransmitBaseHndlr::TransmitOnChannel(card, keyFlag, 0, hold);
    // With `done` 0, a key (flag 1) is not announced but an unkey (flag 0) is, so the channel's
    // keys hear of the end even when nothing was sent.
    if (card != nullptr && (done != 0 || keyFlag == 0)) {
        NotifyByResource(CardDataAddress(card->m_card), GetFunctionType(), 2, keyFlag, this);
    }
    return done;
}

int CBaseIntercomHndlr::PrepareCommand(int cardIndex, int keyFlag) {
    int result = 0;
    CRtTrcInfo* trc = TrcForKeyPacket(cardIndex, keyFlag, result);
    if (trc == nullptr) {
        return result;
    }
    // Only the first and last of the 8 payload bytes are written here; the six between stay as
    // NewPacket supplies them.
    uint8_t* packet = NewPacket(CardOp::Intercom, 1, kIntercomPayload, &trc->m_card);
    packet[CardPacket::kHeaderSize] = PriorityFlag();
    packet[CardPacket::kHeaderSize + kIntercomPayload - 1] = OwnAudioSlot();
    return 1;
}

CRtTrcInfo* CBaseIntercomHndlr::TrcForKeyPacket(int cardIndex, int keyFlag, int& result) {
    CRtTrcInfo* trc = TrcAt(static_cast<uint16_t>(cardIndex));
    if (trc == nullptr) {
        // Without a TRC the base is called with zeros and the result is 0. Callers must return
        // `result` whenever this helper gives null.
        CFunctionHndlr::PrepareCommand(0, 0);
        result = 0;
        return nullptr;
    }
    if (keyFlag == 0) {
        result = BuildUnkeyPacket(trc, OwnAudioSlot());
        return nullptr;
    }
    return trc;
}

int CBaseIntercomHndlr::GetCommandLength(int keyFlag) {
    // 15 is kIntercomPayload (8) plus 7; keep the two in step.
    return keyFlag != 0 ? kIntercomKeyLength : kUnkeyLength;
}
