/*
 * Connects the channel status handlers to the rest of the program. Calls go to free functions of
 * the audio and radio keys, to the object KeyFamilyHost() returns, or to the installed phone patch
 * host, each fetched at the time of the call. The only object kept here is the speaker volume
 * handler, which both pot calls share through PotVolume. TakeEipToneOwner differs from the plain
 * forwards in that it changes the TRC it is given.
 */
#include "runtime/keys/frame/CDefaultChannelStatusHost.h"

#include "model/CCardArray.h"
#include "runtime/core/app/CPositionRuntime.h"
#include "runtime/core/cards/CCardTable.h"
#include "runtime/core/cards/CRtTrcInfo.h"
#include "runtime/keys/audio/CAllMuteHndlr.h"
#include "runtime/keys/audio/CPositionIntercomHndlr.h"
#include "runtime/keys/audio/CSpeakerVolumeHndlr.h"
#include "runtime/keys/core/CKeyFamilyHost.h"
#include "runtime/keys/core/CPhonePatchHost.h"
#include "runtime/keys/radio/CTransmitBaseHndlr.h"
#include "runtime/keys/radio/CTransmitHndlr.h"
#include "runtime/keys/radio/TransmitOwnership.h"

CDefaultChannelStatusHost::CDefaultChannelStatusHost()
    : m_potVolume(std::make_unique<CSpeakerVolumeHndlr>()) {}

// Defaulted here and not in the header, because the header only forward declares
// CSpeakerVolumeHndlr and unique_ptr needs the full type to delete it.
CDefaultChannelStatusHost::~CDefaultChannelStatusHost() = default;

bool CDefaultChannelStatusHost::IsAnyChannelTransmitting() {
    // The leading :: picks the free function; without it the method would call itself without end.
    return ::IsAnyChannelTransmitting() != 0;
}

bool CDefaultChannelStatusHost::HasCurrentTransmitHandler() {
    return TransmitOwner() != nullptr;
}

void CDefaultChannelStatusHost::TransmitOnSelectedChannels(int keyFlag) {
    TransmitHelper().TransmitOnChannels(HelperTransmitList(), keyFlag, 1, 0);
}

// Hands the owner over once: the state is read into a local copy, its owner cleared and the whole
// state written back. A second call therefore returns null, and a TRC with no owner is not written
// at all.
CKeyPressHndlr* CDefaultChannelStatusHost::TakeEipToneOwner(CRtTrcInfo& trc) {
    CTrcTransmitState state = trc.GetTransmitState();
    CKeyPressHndlr* owner = state.m_pEipOwner;
    if (owner != nullptr) {
        state.m_pEipOwner = nullptr;
        trc.SetTransmitState(state);
    }
    return owner;
}

bool CDefaultChannelStatusHost::IsEncoderBusy() {
    return KeyFamilyHost().IsEncoderSending();
}

void CDefaultChannelStatusHost::OnPageSent(CCardDef& trc) {
    KeyFamilyHost().OnPageSent(&trc);
}

bool CDefaultChannelStatusHost::IsPositionIntercomActive() {
    return PosIntercomTalking() != 0;
}

void CDefaultChannelStatusHost::OnTransmitKey(int keyFlag) {
    KeyFamilyHost().OnTransmitKey(keyFlag);
}

void CDefaultChannelStatusHost::RestoreAliController(uint16_t cardIndex) {
    KeyFamilyHost().RestoreAliController(cardIndex);
}

CCardDef* CDefaultChannelStatusHost::PhonePatchTrc() {
    CPhonePatchHost* patch = ThePositionRuntime().Service<CPhonePatchHost>().Installed();
    return patch != nullptr ? patch->GetPhonePatchTrc() : nullptr;
}

void CDefaultChannelStatusHost::SendPatchSetup(CCardDef* trc) {
    KeyFamilyHost().SendPatchSetup(trc);
}

void CDefaultChannelStatusHost::SendPatchTransmit(CCardDef* trc) {
    KeyFamilyHost().SendPatchTransmit(trc);
}

CSpeakerVolumeHndlr& CDefaultChannelStatusHost::PotVolume() {
    if (!m_potVolume) {
        m_potVolume = std::make_unique<CSpeakerVolumeHndlr>();
    }
    return *m_potVolume;
}

bool CDefaultChannelStatusHost::FindSpeakerByControl(int control, int& speaker) {
    return PotVolume().FindSpeakerByControl(control, speaker);
}

void CDefaultChannelStatusHost::SetSpeakerVolume(int speaker, int percent) {
    // One handler serves whichever speaker is asked for, so it is pointed at this speaker before
    // InitHandler runs, and the volume is set last.
    CSpeakerVolumeHndlr& volume = PotVolume();
    volume.SetSpeaker(speaker);
    volume.InitHandler();
    volume.SetVolume(speaker, percent);
}

bool CDefaultChannelStatusHost::IsAllMuteActive() {
    return AllMuteOn() != 0;
}

bool CDefaultChannelStatusHost::IsAllMuteCoveringSpeakers() {
    return AuxSpeakersMuted() != 0;
}

void CDefaultChannelStatusHost::CancelAllMute() {
    ::CancelAllMute(0);
}
