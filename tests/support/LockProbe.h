#pragma once

#include <thread>

// Whether another thread holds a lock at this moment: a fresh thread tries
// it (so a recursive lock held by the caller itself counts as held too).
// The lockable needs TryLock and Unlock.
template <typename Lockable>
bool IsLockHeld(const Lockable& lockable) {
    bool taken = false;
    std::thread([&] {
        taken = lockable.TryLock();
        if (taken) {
            lockable.Unlock();
        }
    }).join();
    return !taken;
}
