#pragma once

#include "runtime/core/app/CPositionRuntime.h"
#include "runtime/keys/lines/CPhoneLineHost.h"
#include "runtime/keys/lines/CPhoneLineManager.h"

// Starts a test with the program's telephone line controller as built,
// reporting to the given services (none when null), and leaves it so for
// the next test, also when an assertion ends this one early.
class CPhoneLineManagerGuard {
public:
    explicit CPhoneLineManagerGuard(CPhoneLineHost* services = nullptr) {
        ThePositionRuntime().Part<CPhoneLineManager>().Reset();
        ThePositionRuntime().Part<CPhoneLineManager>().SetServices(services);
    }
    ~CPhoneLineManagerGuard() {
        ThePositionRuntime().Part<CPhoneLineManager>().Reset();
        ThePositionRuntime().Part<CPhoneLineManager>().SetServices(nullptr);
    }
    CPhoneLineManagerGuard(const CPhoneLineManagerGuard&) = delete;
    CPhoneLineManagerGuard& operator=(const CPhoneLineManagerGuard&) = delete;
};
