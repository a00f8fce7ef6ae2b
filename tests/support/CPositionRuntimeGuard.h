#pragma once

#include "runtime/core/app/CPositionRuntime.h"
#include "runtime/core/cards/CKeyHandlerHost.h"
#include "tests/support/CInstalledService.h"

// Starts a test with the whole running position as built (card table empty,
// position state, busy maps, handler tables, volumes, assignments, patch
// groups anew, and every piece the key layers keep in the runtime reset),
// and leaves it so for the next test, also when an assertion ends this one
// early. Installed services stay as they are (their own guards put them
// back). No worker may run across either end.
//
// A test puts a packet sender of its own in place of the transmit queues
// through the guard; the queues are back when the guard goes.
class CPositionRuntimeGuard {
public:
    CPositionRuntimeGuard() { ThePositionRuntime().Reset(); }
    ~CPositionRuntimeGuard() {
        if (m_senderSet) {
            ThePositionRuntime().SetPacketSender(nullptr);
        }
        ThePositionRuntime().Reset();
    }
    CPositionRuntimeGuard(const CPositionRuntimeGuard&) = delete;
    CPositionRuntimeGuard& operator=(const CPositionRuntimeGuard&) = delete;

    // The sender every packet goes through (null: the transmit queues).
    void SetPacketSender(CPacketSender* sender) {
        m_senderSet = true;
        ThePositionRuntime().SetPacketSender(sender);
    }

private:
    bool m_senderSet = false;
};

// Installs a service of the running position for the life of the guard and
// puts back whatever was installed before, also when an assertion ends the
// test early.
template <class T>
class CRuntimeServiceGuard {
public:
    explicit CRuntimeServiceGuard(T* service) : m_previous(Slot().Installed()) { Slot().Install(service); }
    ~CRuntimeServiceGuard() { Slot().Install(m_previous); }
    CRuntimeServiceGuard(const CRuntimeServiceGuard&) = delete;
    CRuntimeServiceGuard& operator=(const CRuntimeServiceGuard&) = delete;

private:
    static CRuntimeService<T>& Slot() { return ThePositionRuntime().Service<T>(); }
    T* m_previous;
};

using CKeyHandlerHostGuard = CRuntimeServiceGuard<CKeyHandlerHost>;
