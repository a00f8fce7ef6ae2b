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
    return ThePhonePatch().GetOnFlag() != 0;
}

CCardDef* CPhoneKeysPatchHost::GetPhonePatchTrc() {
    CPhonePatchHndlr& patch = ThePhonePatch();
    return patch.GetOnFlag() != 0 ? patch.GetCurrentCard() : nullptr;
}

void CPhoneKeysPatchHost::ReleasePhonePatch() {
    ThePhonePatch().OnKey(nullptr, 0, nullptr, 0);
}
