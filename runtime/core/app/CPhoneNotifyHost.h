#pragma once

#include <cstdint>

// What the notification dispatcher calls of the telephone, E911 and TDD
// handlers of the key layer. The key layer registers its handlers with the
// dispatcher (CNotificationDispatcher::Register); until then each call
// does nothing. The parameter is handed on as posted. All calls come on the
// main thread.
class CPhoneNotifyHost {
public:
    virtual ~CPhoneNotifyHost() = default;

    // 32883-32886: ring, line, dialing and flash status of a line.
    virtual void OnPhoneStatus(uint32_t /*id*/, intptr_t /*param*/) {}
    // 32887: conference mode.
    virtual void OnSetPhoneConferenceMode(intptr_t /*param*/) {}
    // 32892: a QPL card failed.
    virtual void OnQplFailure(intptr_t /*param*/) {}
    // 32909: ALI data of a line (or -1: a data request).
    virtual void OnAliDataReceived(intptr_t /*param*/) {}
    // 32910: a call was abandoned.
    virtual void OnAbandonedCall(intptr_t /*param*/) {}
    // 32911: a line's event time.
    virtual void OnPhoneEventTimeSet(intptr_t /*param*/) {}
    // 32913: a TDD character arrived.
    virtual void OnTddCharReceived(intptr_t /*param*/) {}
    // 32914-32919: the TDD keyboard and key entry windows.
    virtual void OnTddTextWindow(uint32_t /*id*/, intptr_t /*param*/) {}
    // 32920 / 32921: TDD mode detected / set.
    virtual void OnTddModeDetected(intptr_t /*param*/) {}
    virtual void OnTddModeSet(intptr_t /*param*/) {}
};
