#pragma once

#include "runtime/keys/core/CPhonePatchHost.h"

// What the channel operations ask of the phone patch, answered by the
// keyless phone patch handler: whether the patch is on, its channel, and
// switching it off (the Phone Patch keys follow). Installed for its
// lifetime. Main thread only.
class CPhoneKeysPatchHost : public CPhonePatchHost {
public:
    CPhoneKeysPatchHost();
    ~CPhoneKeysPatchHost() override;
    CPhoneKeysPatchHost(const CPhoneKeysPatchHost&) = delete;
    CPhoneKeysPatchHost& operator=(const CPhoneKeysPatchHost&) = delete;

    bool IsPhonePatchOn() override;
    CCardDef* GetPhonePatchTrc() override;
    void ReleasePhonePatch() override;
};
