#pragma once

#include <cstdint>

#include "runtime/keys/audio/CSpeakerVolumeHndlr.h"
#include "runtime/keys/core/CKeyFamilyHost.h"

// The speaker keys' answer to the other key families: the keyless speaker
// volume handler through which the volume set-ups and the volume
// potentiometers set any speaker, and the end of a running All Mute. While
// it lives it also gives the volume set-ups their speaker and telephone
// on-line hooks. The program keeps one for its run. Main thread only.
class CAudioKeyHost : public CKeyFamilyHost {
public:
    CAudioKeyHost();
    ~CAudioKeyHost() override;
    CAudioKeyHost(const CAudioKeyHost&) = delete;
    CAudioKeyHost& operator=(const CAudioKeyHost&) = delete;

    // Speaker n at the volume, as a press of its Speaker Volume key would
    // set it (a running All Mute that holds the speaker down ends); with
    // notify the Speaker Volume keys of the speaker follow.
    void SetGlobalSpeakerVolume(int speaker, uint8_t volume, bool notify) override;
    void CancelAllMute(int flag) override;

    // The keyless handler (speaker 0, level unset, no range until used).
    CSpeakerVolumeHndlr& GlobalSpeakerVolume() { return m_globalSpeakerVolume; }

private:
    CSpeakerVolumeHndlr m_globalSpeakerVolume;
};
