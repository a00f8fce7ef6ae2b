/*
 * Keeps one telephone on-line flag for the position and the keys that show it in step. A key press
 * and the keyless entry both run through SwitchTelephoneOnline, which commands the CIC, stores the
 * flag and then notifies the handlers of the type. OnNotify takes that news and redraws each key
 * except the one that sent it.
 */
#include "runtime/keys/phone/CTelephoneOnlineHndlr.h"

#include "model/CardOpcodes.h"
#include "runtime/core/app/CPositionRuntime.h"
#include "runtime/core/cards/CKeyHandlerHost.h"
#include "runtime/core/device/CPacketSender.h"

IMPLEMENT_SERIAL_CLASS(CTelephoneOnlineHndlr, CKeyPressHndlr, 0)

namespace {

constexpr int kEventLinesReleased = 0;

// The telephone online mode, kept in the position runtime.
struct CTelephoneOnlineState : CRuntimePart {
    int on = 0;
    void Reset() override { on = 0; }
};

CTelephoneOnlineState& State() {
    return ThePositionRuntime().Part<CTelephoneOnlineState>();
}

// Commands the local CIC (85/0, 1 byte: on), sets the position's mode and
// tells the keys of the type.
void SwitchTelephoneOnline(int on, const void* source) {
    SendCardPacket(OwnCardPacket(kAddrLocalCic, CardOp::TelephoneOnline, 0, {static_cast<uint8_t>(on)}));
    // Stored before the handlers are told, so one that asks TelephoneOnlineMode() while being
    // notified reads the new mode.
    SetTelephoneOnlineMode(on);
    NotifyHandlers(CTelephoneOnlineHndlr::kFunctionType, CTelephoneOnlineHndlr::kEventKeyChanged, on, source);
}

}  // namespace

int TelephoneOnlineMode() {
    return State().on;
}

void SetTelephoneOnlineMode(int on) {
    // Held strictly as 0 or 1, which the == 1 test in OnNotify depends on.
    State().on = on != 0 ? 1 : 0;
}

CTelephoneOnlineHndlr::CTelephoneOnlineHndlr() = default;

int CTelephoneOnlineHndlr::OnKey(CKeyView*, int event, CCanvas*, int) {
    m_nOn = event == 1 || event == -1 ? 1 : 0;
    SwitchTelephoneOnline(m_nOn, this);
    return 1;
}

int CTelephoneOnlineHndlr::OnNotify(int functionType, intptr_t bindingKind, intptr_t state,
                                    const void* source) {
    if (functionType != kFunctionType) {
        return CKeyPressHndlr::OnNotify(functionType, bindingKind, state, source);
    }
    if (bindingKind == kEventKeyChanged) {
        // Another Telephone On-line key switched: this one shows the same.
        if (source != this) {
            m_nOn = state != 0 ? 1 : 0;
            SetKeyState(m_nOn, nullptr, 1);
        }
        return 1;
    }
    // OnKey clears the flag, so a second key that gets this event fails the test and the off
    // command goes out once.
    if (bindingKind == kEventLinesReleased && TelephoneOnlineMode() == 1) {
        OnKey(nullptr, 0, nullptr, 0);
        // OnKey does not draw, and this key skips its own change event, so it must show itself
        // released here.
        SetKeyState(0, nullptr, 1);
        return 1;
    }
    return 0;
}

void PressKeylessTelephoneOnline() {
    SwitchTelephoneOnline(1, &kNoKeySource);
}
