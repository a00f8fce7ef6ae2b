/*
 * Passes each telephone and TDD notification on to one of three handler objects with the parameter
 * still packed. The objects are held by reference, so there is no null case, and nothing is kept
 * between calls. A new notification needs its override here and its decoding in the object that
 * receives it.
 */
#include "runtime/keys/frame/CPhoneNotifyHandlers.h"

#include "model/NotificationIds.h"
#include "runtime/keys/frame/CPhoneCallHandlers.h"
#include "runtime/keys/frame/CPhoneStatusHandlers.h"
#include "runtime/keys/frame/CTddStatusHandlers.h"

void CPhoneNotifyHandlers::OnPhoneStatus(uint32_t id, intptr_t param) {
    // The line state is split off first because OnPhoneStatus of the status handlers has no case
    // for this id and would drop it.
    if (id == NotifyId::PhoneLineStatus) {
        m_calls.OnLineStatus(param);
        return;
    }
    m_status.OnPhoneStatus(id, param);
}

void CPhoneNotifyHandlers::OnSetPhoneConferenceMode(intptr_t param) {
    m_status.OnSetPhoneConferenceMode(param);
}

void CPhoneNotifyHandlers::OnQplFailure(intptr_t param) {
    m_status.OnQplFailure(param);
}

void CPhoneNotifyHandlers::OnAliDataReceived(intptr_t param) {
    m_calls.OnAliDataReceived(param);
}

void CPhoneNotifyHandlers::OnAbandonedCall(intptr_t param) {
    m_calls.OnAbandonedCall(param);
}

void CPhoneNotifyHandlers::OnPhoneEventTimeSet(intptr_t param) {
    m_calls.OnPhoneEventTimeSet(param);
}

void CPhoneNotifyHandlers::OnTddCharReceived(intptr_t param) {
    m_tdd.OnTddCharReceived(param);
}

void CPhoneNotifyHandlers::OnTddTextWindow(uint32_t id, intptr_t param) {
    m_tdd.OnTddTextWindow(id, param);
}

void CPhoneNotifyHandlers::OnTddModeDetected(intptr_t param) {
    m_status.OnTddModeDetected(param);
}

void CPhoneNotifyHandlers::OnTddModeSet(intptr_t param) {
    m_status.OnTddModeSet(param);
}
