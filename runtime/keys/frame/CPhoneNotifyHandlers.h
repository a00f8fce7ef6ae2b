#pragma once

#include <cstdint>

#include "runtime/core/app/CPhoneNotifyHost.h"

class CPhoneCallHandlers;
class CPhoneStatusHandlers;
class CTddStatusHandlers;

// The telephone, E911 and TDD handlers as the notification dispatcher calls
// them: a line's state goes to the call handlers, its ring, dialing and
// flash status, conference mode, failed line cards and TDD mode to the
// status handlers, and the TDD characters and text windows to the TDD
// handlers. The handlers outlive this object. Main thread only.
class CPhoneNotifyHandlers final : public CPhoneNotifyHost {
public:
    CPhoneNotifyHandlers(CPhoneStatusHandlers& status, CPhoneCallHandlers& calls, CTddStatusHandlers& tdd)
        : m_status(status), m_calls(calls), m_tdd(tdd) {}

    void OnPhoneStatus(uint32_t id, intptr_t param) override;
    void OnSetPhoneConferenceMode(intptr_t param) override;
    void OnQplFailure(intptr_t param) override;
    void OnAliDataReceived(intptr_t param) override;
    void OnAbandonedCall(intptr_t param) override;
    void OnPhoneEventTimeSet(intptr_t param) override;
    void OnTddCharReceived(intptr_t param) override;
    void OnTddTextWindow(uint32_t id, intptr_t param) override;
    void OnTddModeDetected(intptr_t param) override;
    void OnTddModeSet(intptr_t param) override;

private:
    CPhoneStatusHandlers& m_status;
    CPhoneCallHandlers& m_calls;
    CTddStatusHandlers& m_tdd;
};
