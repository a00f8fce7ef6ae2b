#pragma once

#include "runtime/keys/core/CPhonePatchHost.h"

class CPositionRuntime;

// What the channel operations ask of the phone patch, answered by the
// keyless phone patch handler: whether the patch is on, its channel, and
// switching it off (the Phone Patch keys follow). Installed for its
// lifetime. Main thread only.
//
// It answers for the running position it is given (the program's when
// none is named), which outlives it: one object for the life of the
// program.
class CPhoneKeysPatchHost : public CPhonePatchHost {
public:
    CPhoneKeysPatchHost();
    explicit CPhoneKeysPatchHost(CPositionRuntime& runtime);
    ~CPhoneKeysPatchHost() override;
    CPhoneKeysPatchHost(const CPhoneKeysPatchHost&) = delete;
    CPhoneKeysPatchHost& operator=(const CPhoneKeysPatchHost&) = delete;

    bool IsPhonePatchOn() override;
    CCardDef* GetPhonePatchTrc() override;
    void ReleasePhonePatch() override;

private:
    CPositionRuntime& m_runtime;
};
