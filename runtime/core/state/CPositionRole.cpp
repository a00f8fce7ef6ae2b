/*
 * Keeps the position's state, init mode and SCP role, with the plain fields guarded by one lock.
 * The setters keep the SCP and temporary SCP flags from being set together, and the role queries
 * combine them. A state change is also reported to an observer, on the thread that called
 * SetState.
 */
#include "runtime/core/state/CPositionRole.h"

#include <utility>

bool CPositionRole::IsScpOrTemporaryScp() const {
    return IsScp() != 0 || IsTemporaryScp() != 0;
}

// An SCP controls only while it is also active; a temporary SCP controls regardless of that flag.
bool CPositionRole::IsControlling() const {
    return (IsScp() != 0 && m_nScpActive.load() != 0) || IsTemporaryScp() != 0;
}

int CPositionRole::GetState() const {
    std::lock_guard guard(m_lock);
    return m_nState;
}

void CPositionRole::SetState(int state) {
    int previous = 0;
    std::shared_ptr<const StateObserver> observer;
    {
        std::lock_guard guard(m_lock);
        previous = std::exchange(m_nState, state);
        // The shared copy keeps the observer alive even if another thread replaces it before the
        // call.
        observer = m_stateObserver;
    }
    // Called after the lock is released, so the observer may use this object's accessors. Setting
    // the same state again, such as 3 over 3, reports nothing.
    if (observer != nullptr && previous != state) {
        (*observer)(previous, state);
    }
}

void CPositionRole::SetStateObserver(StateObserver observer) {
    // An empty function becomes a null pointer, which switches reporting off.
    auto shared = observer ? std::make_shared<const StateObserver>(std::move(observer)) : nullptr;
    std::lock_guard guard(m_lock);
    m_stateObserver = std::move(shared);
}

int CPositionRole::GetInitMode() const {
    std::lock_guard guard(m_lock);
    return m_nInitMode;
}

void CPositionRole::SetInitMode(int mode) {
    std::lock_guard guard(m_lock);
    m_nInitMode = mode;
}

int CPositionRole::IsScp() const {
    std::lock_guard guard(m_lock);
    return m_nScp;
}

int CPositionRole::IsTemporaryScp() const {
    std::lock_guard guard(m_lock);
    return m_nTemporaryScp;
}

void CPositionRole::SetScp() {
    std::lock_guard guard(m_lock);
    m_nScp = 1;
    m_nTemporaryScp = 0;
}

void CPositionRole::SetTemporaryScp() {
    std::lock_guard guard(m_lock);
    m_nScp = 0;
    m_nTemporaryScp = 1;
}

// Leaves the SCP flag as it is, whereas ClearScp drops both roles.
void CPositionRole::ClearTemporaryScp() {
    std::lock_guard guard(m_lock);
    m_nTemporaryScp = 0;
}

void CPositionRole::ClearScp() {
    std::lock_guard guard(m_lock);
    m_nScp = 0;
    m_nTemporaryScp = 0;
}

void CPositionRole::SetScpResigned(int flag) {
    std::lock_guard guard(m_lock);
    m_nScpResigned = flag;
}

int CPositionRole::IsScpResigned() const {
    std::lock_guard guard(m_lock);
    return m_nScpResigned;
}

void CPositionRole::SetPriorityTransmit(int flag) {
    std::lock_guard guard(m_lock);
    m_nPriorityTransmit = flag;
}

int CPositionRole::IsPriorityTransmit() const {
    std::lock_guard guard(m_lock);
    return m_nPriorityTransmit;
}

void CPositionRole::SetPicDownloadActive(int flag) {
    std::lock_guard guard(m_lock);
    m_nPicDownloadActive = flag;
}

int CPositionRole::IsPicDownloadActive() const {
    std::lock_guard guard(m_lock);
    return m_nPicDownloadActive;
}
