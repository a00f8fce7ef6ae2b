#pragma once

#include <atomic>

// One piece of the running position (CPositionRuntime::Part) kept by a part
// of the program outside the runtime object itself (the key families'
// selection, transmit owner, All Mute, the phone lines, the diagnostics
// rings, the serial ports, the installed hosts, ...). The runtime owns it;
// Reset puts its state back as built (a host installed in it stays).
// Declared at the bottom of the runtime core, so that every folder can keep
// a part.
class CRuntimePart {
public:
    virtual ~CRuntimePart() = default;
    virtual void Reset() {}
};

// A service installed into the runtime (a host, a sink): the part holds the
// pointer; the caller keeps the service and removes it before it goes.
// Install and remove only while no worker thread runs (before the workers
// start, after they stopped): workers read the pointer without waiting.
template <class T>
class CRuntimeService : public CRuntimePart {
public:
    T* Installed() const { return m_installed.load(); }
    void Install(T* service) { m_installed.store(service); }

private:
    std::atomic<T*> m_installed{nullptr};
};

// As CRuntimeService, with a default answer (the interface's own "not in
// use" answers) while none is installed.
template <class T>
class CRuntimeServiceOrDefault : public CRuntimeService<T> {
public:
    T& Get() {
        T* installed = this->Installed();
        return installed != nullptr ? *installed : m_default;
    }

private:
    T m_default;
};
