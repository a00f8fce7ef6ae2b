/*
 * Turns the key's state into ring mute entries, one for each named line group, held by the line
 * manager's ringing part. OnKey lets the base class handle the event first, reads the resulting
 * state and passes it to ApplyRingMute.
 */
#include "runtime/keys/e911/CPhoneRingMuteHndlr.h"
#include "runtime/core/app/CPositionRuntime.h"

#include "model/FunctionTypeIds.h"
#include "model/HandlerEvents.h"
#include "model/functions/CPhoneRingMute.h"
#include "runtime/core/cards/CKeyHandlerHost.h"
#include "runtime/keys/lines/CPhoneLineManager.h"

IMPLEMENT_SERIAL_CLASS(CPhoneRingMuteHndlr, CKeyPressHndlr, 0)

int CPhoneRingMuteHndlr::OnKey(CKeyView* view, int event, CCanvas* dc, int viewResult) {
    CKeyPressHndlr::OnKey(view, event, dc, viewResult);
    // The key's look says whether the groups are muted; a key without a
    // view (a macro step, the local control) mutes while pressed.
    const int state = GetKeyView() != nullptr ? GetKeyState() : m_nOn;
    // Any state other than 0 or 1 leaves the mute groups untouched.
    if (state == 0 || state == 1) {
        ApplyRingMute(state);
    }
    return 1;
}

void CPhoneRingMuteHndlr::ApplyRingMute(int on) {
    const auto* data = dynamic_cast<const CPhoneRingMute*>(m_pFunctionData);
    if (data == nullptr) {
        return;
    }
    CPhoneLineManager& manager = Runtime().Part<CPhoneLineManager>();
    for (const std::string& group : data->m_lineGroups) {
        if (group.empty()) {
            continue;
        }
        if (on != 0) {
            manager.Ringing().AddRingMuteGroup(group);
        } else {
            manager.Ringing().RemoveRingMuteGroup(group);
        }
    }
    // Sent once, after all groups are updated, so that a refresh sees the finished set; a key
    // without data returns earlier and sends nothing.
    NotifyHandlers(FunctionTypeId::ChangeScreen, 0, ChangeScreenRefresh::Ringing, this);
}
