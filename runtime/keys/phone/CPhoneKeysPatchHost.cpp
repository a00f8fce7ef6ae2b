#include "runtime/keys/phone/CPhoneKeysPatchHost.h"

#include "runtime/core/app/CPositionRuntime.h"
#include "runtime/keys/phone/CPhonePatchHndlr.h"

CPhoneKeysPatchHost::CPhoneKeysPatchHost() {
    InstallPhonePatchHost(this);
}

CPhoneKeysPatchHost::~CPhoneKeysPatchHost() {
    if (ThePositionRuntime().Service<CPhonePatchHost>().Installed() == this) {
        InstallPhonePatchHost(nullptr);
    }
}

bool CPhoneKeysPatchHost::IsPhonePatchOn() {
    return CPhonePatchHndlr::Keyless(ThePositionRuntime()).GetOnFlag() != 0;
}

CCardDef* CPhoneKeysPatchHost::GetPhonePatchTrc() {
    CPhonePatchHndlr& patch = CPhonePatchHndlr::Keyless(ThePositionRuntime());
    return patch.GetOnFlag() != 0 ? patch.GetCurrentCard() : nullptr;
}

void CPhoneKeysPatchHost::ReleasePhonePatch() {
    CPhonePatchHndlr::Keyless(ThePositionRuntime()).OnKey(nullptr, 0, nullptr, 0);
}
