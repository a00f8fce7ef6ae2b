/*
 * Switches the microphone mute toward the position's lines. A press needs an own line on line;
 * OnKey then works out the wanted state, applies it to the lines, records it in the line manager,
 * sends it to the phone key host and notifies the other handlers. Those follow in OnNotify, which
 * changes their look without muting the lines again.
 */
#include "runtime/keys/phone/CPhoneMicMuteHndlr.h"

#include "model/HandlerEvents.h"
#include "model/OperatorMessageIds.h"
#include "runtime/core/app/CPositionRuntime.h"
#include "runtime/keys/core/CKeyView.h"

#include "runtime/core/cards/CKeyHandlerHost.h"
#include "runtime/keys/core/OperatorMessages.h"
#include "runtime/keys/lines/CPhoneLineManager.h"
#include "runtime/keys/phone/CPhoneKeyHost.h"
#include "runtime/keys/phone/PhoneKeyRules.h"

IMPLEMENT_SERIAL_CLASS(CPhoneMicMuteHndlr, CKeyPressHndlr, 0)

void CPhoneMicMuteHndlr::InitHandler() {
    m_pLine = nullptr;
}

int CPhoneMicMuteHndlr::CanPress(int& event) {
    if (event != 1) {
        return 1;
    }
    // Looked up afresh on each press, so a line found for an earlier press is not reused.
    m_pLine = Runtime().Part<CPhoneLineManager>().Lines().FindOwnLineOnline();
    if (m_pLine == nullptr) {
        ShowOperatorMessage(OperatorMessageId::MustBeOnLine);
        return 0;
    }
    return 1;
}

int CPhoneMicMuteHndlr::OnKey(CKeyView* view, int event, CCanvas* dc, int viewResult) {
    CKeyPressHndlr::OnKey(view, event, dc, viewResult);
    CPhoneLineManager& manager = Runtime().Part<CPhoneLineManager>();
    // Down mutes, up unmutes: a momentary key while it is held, a latching
    // key by the look it is left in; a key without a view (the local
    // control's) toggles on its press.
    int mute = -1;
    if (GetKeyView() == nullptr) {
        mute = event == 1 ? (manager.Lines().IsMicrophoneMuted() != 0 ? 0 : 1) : -1;
    } else if (const int state = GetKeyState(); state == 0 || state == 1) {
        // With a look of 1, events 0 and 1 both give mute 1. With a look of 0, event 0 gives 0 and
        // event 1 leaves -1, so nothing is sent.
        mute = event == 0 ? state : (state == 1 ? 1 : -1);
    }
    if (mute < 0) {
        return 1;
    }
    manager.Lines().MuteLineMicrophones(mute, 1);
    manager.Lines().SetMicrophoneMuted(mute);
    Runtime().ServiceOrDefault<CPhoneKeyHost>().Get().SendMicMuteState(mute);
    NotifyHandlers(kFunctionType, mute != 0 ? PhoneEvent::MicMuted : PhoneEvent::MicUnmuted, 0, this);
    return 1;
}

int CPhoneMicMuteHndlr::OnNotify(int functionType, intptr_t event, intptr_t value, const void* source) {
    if (functionType != kFunctionType) {
        return CKeyPressHndlr::OnNotify(functionType, event, value, source);
    }
    // The sender has already applied its own change in OnKey.
    if (source == this) {
        return 0;
    }
    if (event == PhoneEvent::LineIdle || event == PhoneEvent::MicUnmuted) {
        SetKeyState(0, nullptr, 1);
        // An idle line also clears the shared flag, so a mute does not carry over to the next
        // call.
        Runtime().Part<CPhoneLineManager>().Lines().SetMicrophoneMuted(0);
    } else if (event == PhoneEvent::MicMuted) {
        SetKeyState(1, nullptr, 1);
    } else {
        return 0;
    }
    return 1;
}
