/*
 * Connects the volume macro code to a speaker volume handler that belongs to no key. The
 * constructor installs hooks that capture this object, and the destructor replaces them with empty
 * ones so that none outlives it.
 */
#include "runtime/keys/audio/CAudioKeyHost.h"

#include "runtime/core/cards/CKeyHandlerHost.h"
#include "runtime/keys/audio/CAllMuteHndlr.h"
#include "runtime/keys/radio/VolumeMacroOps.h"

CAudioKeyHost::CAudioKeyHost() {
    CVolumeMacroHost hooks;
    hooks.applySpeaker = [this](int speaker, uint8_t volume, bool notify) {
        SetGlobalSpeakerVolume(speaker, volume, notify);
    };
    hooks.isTelephoneOnline = [] { return KeyFamilyHost().IsTelephoneOnlineMode(); };
    hooks.pressTelephoneOnline = [] { KeyFamilyHost().PressTelephoneOnline(); };
    InstallVolumeMacroHost(hooks);
}

CAudioKeyHost::~CAudioKeyHost() {
    InstallVolumeMacroHost({});
}

void CAudioKeyHost::SetGlobalSpeakerVolume(int speaker, uint8_t volume, bool notify) {
    m_globalSpeakerVolume.SetSpeaker(speaker);
    m_globalSpeakerVolume.InitHandler();
    // Event 1 acts as a press and the volume travels as the view result, with no view or canvas to
    // draw on.
    m_globalSpeakerVolume.OnKey(nullptr, 1, nullptr, volume);
    if (notify) {
        const CKeyPressHndlr* source = &m_globalSpeakerVolume;
        NotifyHandlers(CSpeakerVolumeHndlr::kFunctionType, volume, 0, source);
    }
}

void CAudioKeyHost::CancelAllMute(int flag) {
    ::CancelAllMute(flag);
}
