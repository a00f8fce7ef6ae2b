/*
 * Starts, restarts and resets the telephone line controller by passing each step on to its parts.
 */
#include "runtime/keys/lines/CPhoneLineManager.h"

void CPhoneLineManager::InitHandler() {
    // Clears the conference flag alone; the member lists are emptied by Reset.
    m_conference.SetConferenceActive(0);
    m_lines.Init();
    m_dialer.ClearBuffers();
    m_callRecords.SetRecordingOnServer(0);
    m_bargeIn.Reset();
    m_aliControllers.AliLinkErrors().fill(0);
}

void CPhoneLineManager::ReinitHandler() {
    m_lines.Reinit();
}

void CPhoneLineManager::Reset() {
    m_dialer.Reset();
    m_lines.Reset();
    m_conference.Reset();
    m_bargeIn.Reset();
    m_ringing.Reset();
    m_callRecords.Reset();
    m_aliControllers.Reset();
}
