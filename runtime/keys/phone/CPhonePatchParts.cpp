/*
 * Answers questions about the phone patch from the shared handler, and serves as the installed
 * patch control while it exists.
 */
#include "runtime/keys/phone/CPhonePatchParts.h"

#include "runtime/keys/phone/CPhonePatchHndlr.h"

CPhonePatchParts::CPhonePatchParts() {
    InstallPhonePatchControl(this);
}

CPhonePatchParts::~CPhonePatchParts() {
    // Another instance installed since then stays in place.
    if (ThePhonePatchControl() == this) {
        InstallPhonePatchControl(nullptr);
    }
}

bool CPhonePatchParts::IsPhonePatchOn() {
    return ThePhonePatch().GetOnFlag() != 0;
}

CCardDef* CPhonePatchParts::GetPhonePatchTrc() {
    CPhonePatchHndlr& patch = ThePhonePatch();
    return patch.GetOnFlag() != 0 ? patch.GetCurrentCard() : nullptr;
}

// OnKey returns early when the handler has no channel.
void CPhonePatchParts::ReleasePhonePatch() {
    ThePhonePatch().OnKey(nullptr, 0, nullptr, 0);
}
