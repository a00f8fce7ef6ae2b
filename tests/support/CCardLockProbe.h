#pragma once

#include "model/cards/CRtCardDef.h"
#include "tests/support/CRecordingServices.h"
#include "tests/support/LockProbe.h"

// Counts the error log and poster calls that reach a recording service while
// the watched card's lock is held: on every call another thread tries the
// card's lock. The probe must not outlive the service it watches.
class CCardLockProbe {
public:
    explicit CCardLockProbe(CRecordingServices& services) {
        services.SetProbe([this] { Check(); });
    }
    CCardLockProbe(const CCardLockProbe&) = delete;
    CCardLockProbe& operator=(const CCardLockProbe&) = delete;

    void Watch(const CRtCardDef* card) { m_card = card; }
    int LockedCalls() const { return m_nLockedCalls; }

private:
    void Check() {
        if (m_card != nullptr && IsLockHeld(*m_card)) {
            ++m_nLockedCalls;
        }
    }

    const CRtCardDef* m_card = nullptr;
    int m_nLockedCalls = 0;
};
