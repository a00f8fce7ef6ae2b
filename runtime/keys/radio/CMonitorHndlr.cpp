/*
 * Turns a key's on and off into monitor commands for radio cards and remembers the card indexes it
 * has opened. Key events go through CTransmitHndlr::OnKey, while TransmitOnChannel handles one
 * card at a time: it checks the channel, builds the packet with PrepareCommand, sends it unless
 * held and updates the list. That list lets a close through on a busy channel and tells the
 * destructor what is still open.
 */
#include "runtime/keys/radio/CMonitorHndlr.h"

#include <algorithm>

#include "model/CData.h"
#include "model/CardOpcodes.h"
#include "runtime/core/cards/CKeyHandlerHost.h"
#include "runtime/core/cards/CRtTrcInfo.h"

IMPLEMENT_SERIAL_CLASS(CMonitorHndlr, CBaseIntercomHndlr, 0)

CMonitorHndlr::CMonitorHndlr() : m_tap(MakeTimedObj<CTimedObj>()) {
    m_tap->SetCallback([this](intptr_t) { OnTapEnd(); }, 0);
}

CMonitorHndlr::~CMonitorHndlr() {
    // The timer's callback uses this key, so the timer goes before the members the callback relies
    // on.
    m_tap.reset();
    // Close what this key opened: a monitor left open would keep the
    // channel's audio at every position listening to it.
    const std::vector<uint16_t> open = std::exchange(m_openChannels, {});
    // PrepareCommand returns 0 for an index with no TRC card any more, and that entry is passed
    // over without a send.
    for (const uint16_t index : open) {
        if (PrepareCommand(index, 0) != 0) {
            SendCommands();
        }
    }
}

int CMonitorHndlr::OnKey(CKeyView* view, int event, CCanvas* dc, int viewResult) {
    if (GetBindingKind() == BIND_CHANNEL_CELL_CONTROL) {
        return CBaseIntercomHndlr::OnKey(view, event, dc, viewResult);
    }
    CTransmitHndlr::OnKey(view, event, dc, viewResult);
    // With event 1, a result of 2 starts the timed release, while 0 or 1 leaves the monitor on
    // until a release arrives.
    if (event != 0 && viewResult != 0 && viewResult != 1) {
        m_tap->Start(kTapSeconds, true);
    }
    return 1;
}

bool CMonitorHndlr::IsTapPending() const {
    return m_tap->IsRegistered() && m_tap->GetCount() > 0;
}

void CMonitorHndlr::OnTapEnd() {
    // Plays the release that a tap lacks: the key is shown off, then event 0 takes the same base
    // path as an ordinary release.
    m_tap->Stop();
    SetKeyState(0, nullptr, 1);
    CTransmitHndlr::OnKey(GetKeyView(), 0, nullptr, 0);
}

int CMonitorHndlr::TransmitOnChannel(CCardDef* card, int keyFlag, int /*count*/, int hold) {
    auto* trc = dynamic_cast<CRtTrcInfo*>(card);
    if (trc == nullptr) {
        return 0;
    }
    const uint16_t index = CardIndexOf(trc);
    const auto open = std::find(m_openChannels.begin(), m_openChannels.end(), index);
    const CTrcTransmitState state = trc->GetTransmitState();
    // Closing what this key opened is never refused.
    const bool closingOwn = keyFlag == 0 && open != m_openChannels.end();
    // An off for a channel missing from the list gets no exception: while the channel is in use it
    // is refused like an on.
    if (!closingOwn && (state.m_nState != kIdle || state.m_pHandler != nullptr)) {
        return 0;
    }
    PrepareCommand(index, keyFlag);
    if (hold == 0) {
        SendCommands();
    }
    // A repeated on is sent again but listed once, so a single off clears the entry. The list
    // changes even when hold leaves the packet unsent.
    if (keyFlag != 0 && open == m_openChannels.end()) {
        m_openChannels.push_back(index);
    } else if (keyFlag == 0 && open != m_openChannels.end()) {
        m_openChannels.erase(open);
    }
    NotifyByResource(CardDataAddress(trc->m_card), kFunctionType, 0, keyFlag, nullptr);
    return 1;
}

int CMonitorHndlr::PrepareCommand(int cardIndex, int keyFlag) {
    CRtTrcInfo* trc = TrcAt(static_cast<uint16_t>(cardIndex));
    if (trc == nullptr) {
        CFunctionHndlr::PrepareCommand(0, 0);
        return 0;
    }
    uint8_t* packet = NewPacket(CardOp::Monitor, 0, 1, &trc->m_card);
    packet[CardPacket::kHeaderSize] = static_cast<uint8_t>(keyFlag != 0 ? 1 : 0);
    return 1;
}

int CMonitorHndlr::GetCommandLength(int /*keyFlag*/) {
    return kMonitorLength;
}
