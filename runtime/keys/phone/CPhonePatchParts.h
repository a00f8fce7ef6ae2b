#pragma once

#include "runtime/keys/core/CPhonePatchControl.h"

// What the channel operations ask of the phone patch, answered by the
// keyless phone patch handler: whether the patch is on, its channel, and
// switching it off (the Phone Patch keys follow). Installed for its
// lifetime. Main thread only.
class CPhonePatchParts : public CPhonePatchControl {
public:
    CPhonePatchParts();
    ~CPhonePatchParts() override;
    CPhonePatchParts(const CPhonePatchParts&) = delete;
    CPhonePatchParts& operator=(const CPhonePatchParts&) = delete;

    bool IsPhonePatchOn() override;
    CCardDef* GetPhonePatchTrc() override;
    void ReleasePhonePatch() override;
};
