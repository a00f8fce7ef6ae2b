#pragma once

// Counts what keeps the control library in use: every live control and
// property page, and every lock a host takes on a class factory. A library
// may be unloaded only while the count is 0.
class CModuleLock {
public:
    CModuleLock();
    ~CModuleLock();
    CModuleLock(const CModuleLock&);
    CModuleLock& operator=(const CModuleLock&) { return *this; }

    // Takes or gives back one lock without an object (a factory's lock).
    static void Lock();
    static void Unlock();
    static int Count();
};
