/*
 * Starts playback on a press and stops it on a release, for the recorder type in the function
 * data. A release also notifies the handlers of this function type, and those with the same
 * recorder type go up without posting a command themselves.
 */
#include "runtime/keys/console/CRecorderPlayLastHndlr.h"

#include "model/NotificationIds.h"
#include "model/functions/CRecorderPlayLast.h"
#include "model/functions/RecorderKind.h"
#include "runtime/core/cards/CKeyHandlerHost.h"
#include "runtime/keys/core/CKeyFamilyHost.h"

IMPLEMENT_SERIAL_CLASS(CRecorderPlayLastHndlr, CKeyPressHndlr, 0)

CRecorderPlayLastHndlr::CRecorderPlayLastHndlr() = default;

int CRecorderPlayLastHndlr::RecorderType() const {
    const auto* data = dynamic_cast<const CRecorderPlayLast*>(m_pFunctionData);
    // -1 marks missing data; OnKey returns before sending such a value, so it matches no notice
    // sent from there.
    return data != nullptr ? data->m_wRecorderType : -1;
}

int CRecorderPlayLastHndlr::OnKey(CKeyView* view, int event, CCanvas* dc, int viewResult) {
    const int type = RecorderType();
    if (type < 0) {
        return 0;
    }
    CKeyPressHndlr::OnKey(view, event, dc, viewResult);
    CKeyFamilyHost& host = KeyFamilyHost();
    if (event == 1) {
        host.PostCommand(
            type == RecorderKind::Telephone ? NotifyId::PlayLastTelephone : NotifyId::PlayLastSelect, 0);
    } else if (event == 0) {
        host.PostCommand(NotifyId::StopCurrentPlayback, 0);
        NotifyHandlers(kFunctionType, type, 0, this);
    }
    // A latching press from a macro step (-1) plays nothing.
    return 1;
}

int CRecorderPlayLastHndlr::OnNotify(int functionType, intptr_t event, intptr_t value, const void* source) {
    if (functionType != kFunctionType) {
        return CKeyPressHndlr::OnNotify(functionType, event, value, source);
    }
    if (source == this || event != RecorderType()) {
        return 0;
    }
    // The base version is called directly: this class's own OnKey would post the stop again and
    // notify the others in turn.
    CKeyPressHndlr::OnKey(GetKeyView(), 0, nullptr, 0);
    SetKeyState(0, nullptr, 1);
    return 1;
}
