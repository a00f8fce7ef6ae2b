/*
 * Lets the volume macro code set a speaker through a keyless handler. The applySpeaker hook holds
 * a pointer to this object, so the destructor must put empty hooks in its place.
 */
#include "runtime/keys/audio/CAudioKeyParts.h"

#include "runtime/core/app/CKeyHandlerServices.h"
#include "runtime/keys/audio/CAllMuteHndlr.h"
#include "runtime/keys/radio/VolumeMacroOps.h"

CAudioKeyParts::CAudioKeyParts() {
    CVolumeMacroHooks hooks;
    hooks.applySpeaker = [this](int speaker, uint8_t volume, bool notify) {
        SetGlobalSpeakerVolume(speaker, volume, notify);
    };
    hooks.isTelephoneOnline = [] { return LaterKeyParts().IsTelephoneOnlineMode(); };
    hooks.pressTelephoneOnline = [] { LaterKeyParts().PressTelephoneOnline(); };
    InstallVolumeMacroHooks(hooks);
}

CAudioKeyParts::~CAudioKeyParts() {
    InstallVolumeMacroHooks({});
}

void CAudioKeyParts::SetGlobalSpeakerVolume(int speaker, uint8_t volume, bool notify) {
    m_globalSpeakerVolume.SetSpeaker(speaker);
    m_globalSpeakerVolume.InitHandler();
    m_globalSpeakerVolume.OnKey(nullptr, 1, nullptr, volume);
    if (notify) {
        // Passing the keyless handler as the source lets a receiver that compares the source with
        // itself tell this change from its own.
        const CKeyPressHndlr* source = &m_globalSpeakerVolume;
        NotifyHandlers(CSpeakerVolumeHndlr::kFunctionType, volume, 0, source);
    }
}

void CAudioKeyParts::CancelAllMute(int flag) {
    ::CancelAllMute(flag);
}
