/*
 * A press copies the burst name and frequency from the key's function data onto the channel's TRC,
 * then announces itself at the channel's address. The other burst keys there receive that notice
 * in OnStatus and switch themselves off. A restore notice makes each key compare its own frequency
 * with the one stored on the TRC, so the TRC holds the choice and the keys merely mirror it.
 */
#include "runtime/keys/radio/CBurstToneKeyHndlr.h"

#include <cmath>

#include "model/HandlerEvents.h"
#include "model/OperatorMessageIds.h"
#include "model/functions/CBurstToneKey.h"
#include "runtime/core/cards/CKeyHandlerHost.h"
#include "runtime/core/cards/CRtTrcInfo.h"
#include "runtime/keys/core/CKeyFamilyHost.h"
#include "runtime/keys/core/OperatorMessages.h"

IMPLEMENT_SERIAL_CLASS(CBurstToneKeyHndlr, CKeyPressHndlr, 0)

int CBurstToneKeyHndlr::CanPress(int& event) {
    if (CKeyPressHndlr::CanPress(event) == 0 || m_nOn != 0) {
        return 0;
    }
    if (event == -1) {
        event = 1;
    }
    return 1;
}

int CBurstToneKeyHndlr::OnKey(CKeyView* view, int event, CCanvas* dc, int viewResult) {
    CKeyPressHndlr::OnKey(view, event, dc, viewResult);
    if (event != 1 || m_pCurrentCard == nullptr) {
        return 1;
    }
    // A zero burst duration brings up the message but does not end the press; the burst is still
    // stored and announced.
    if (const auto* trc = dynamic_cast<const CRtTrcInfo*>(m_pCurrentCard);
        trc != nullptr && trc->m_nBurstToneDuration == 0) {
        ShowOperatorMessage(OperatorMessageId::NoBurstDuration);
    }
    SendCommands();
    // Passing this key as the source makes its own OnStatus drop the notice; otherwise the state
    // value 1 would switch off the key just pressed.
    NotifyByResource(m_wAddress, kFunctionType, m_wAddress, 1, this);
    NotifyByResource(m_wAddress, StatusEvent::BurstDisplay, m_wAddress, 0, nullptr);
    if (AutoHide()) {
        KeyFamilyHost().HidePopupScreen(GetRtFunction());
    }
    return 1;
}

int CBurstToneKeyHndlr::SendCommands(CKelvoThread* /*thread*/) {
    auto* trc = dynamic_cast<CRtTrcInfo*>(GetCard());
    if (trc == nullptr) {
        return 0;
    }
    trc->SetBurstToneName(BurstName());
    StoreBurst(*trc);
    return 1;
}

int CBurstToneKeyHndlr::OnStatus(int event, intptr_t /*value*/, intptr_t state, const void* source) {
    if (event != kFunctionType || source == this) {
        return 0;
    }
    int on = m_nOn;
    if (state == 1) {
        on = 0;
    } else if (state == kValueRestored) {
        const auto* trc = dynamic_cast<const CRtTrcInfo*>(GetCard());
        // A restore works both ways: a lit key whose burst is not the stored one goes off here.
        on = (trc != nullptr && IsChannelBurst(*trc)) ? 1 : 0;
    } else {
        return 0;
    }
    m_nOn = on;
    SetKeyState(on, nullptr, 1);
    return 1;
}

std::string CBurstToneKeyHndlr::BurstName() const {
    const auto* data = dynamic_cast<const CBurstToneKey*>(m_pFunctionData);
    return data != nullptr ? data->m_strBurstName : std::string();
}

bool CBurstToneKeyHndlr::AutoHide() const {
    const auto* data = dynamic_cast<const CBurstToneKey*>(m_pFunctionData);
    return data != nullptr && data->m_bAutoHide != 0;
}

void CBurstToneKeyHndlr::StoreBurst(CRtTrcInfo& trc) const {
    if (const auto* data = dynamic_cast<const CBurstToneKey*>(m_pFunctionData)) {
        trc.SetBurstToneFrequency(data->m_fBurstFrequency);
    }
}

bool CBurstToneKeyHndlr::IsChannelBurst(const CRtTrcInfo& trc) const {
    const auto* data = dynamic_cast<const CBurstToneKey*>(m_pFunctionData);
    if (data == nullptr) {
        return false;
    }
    // Adding 0.5 before the cast rounds the stored value to whole hertz: 1749.6 becomes 1750.1,
    // then 1750, and matches a key set to 1750. A key whose frequency truncates to 0 matches no
    // channel, even one storing 0.
    const auto keyHz = static_cast<int64_t>(data->m_fBurstFrequency);
    return keyHz != 0 && static_cast<int64_t>(trc.GetBurstToneFrequency() + 0.5F) == keyHz;
}
