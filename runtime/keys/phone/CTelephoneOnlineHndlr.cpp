#include "runtime/keys/phone/CTelephoneOnlineHndlr.h"

#include "runtime/core/app/CKeyHandlerHost.h"
#include "runtime/core/app/CPositionRuntime.h"

IMPLEMENT_SERIAL_CLASS(CTelephoneOnlineHndlr, CKeyPressHndlr, 0)

namespace {

constexpr uint8_t kOpcodeTelephoneOnline = 85;
constexpr int kEventLinesReleased = 0;

// The telephone online mode, kept in the position runtime.
struct CTelephoneOnlineState : CRuntimePart {
    int on = 0;
    void Reset() override { on = 0; }
};

CTelephoneOnlineState& State() {
    return ThePositionRuntime().Part<CTelephoneOnlineState>();
}

}  // namespace

int TelephoneOnlineMode() {
    return State().on;
}

void SetTelephoneOnlineMode(int on) {
    State().on = on != 0 ? 1 : 0;
}

CTelephoneOnlineHndlr::CTelephoneOnlineHndlr() = default;

int CTelephoneOnlineHndlr::OnKey(CKeyView*, int event, CCanvas*, int) {
    m_nOn = event == 1 || event == -1 ? 1 : 0;
    uint8_t* packet = NewPacketTo(kAddrLocalCic, kOpcodeTelephoneOnline, 0, 1);
    packet[7] = static_cast<uint8_t>(m_nOn);
    SendCommands();
    SetTelephoneOnlineMode(m_nOn);
    NotifyHandlers(kFunctionType, kEventKeyChanged, m_nOn, this);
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
    if (bindingKind == kEventLinesReleased && TelephoneOnlineMode() == 1) {
        OnKey(nullptr, 0, nullptr, 0);
        SetKeyState(0, nullptr, 1);
        return 1;
    }
    return 0;
}

void PressKeylessTelephoneOnline() {
    CTelephoneOnlineHndlr keyless;
    keyless.OnKey(nullptr, 1, nullptr, 0);
}
