/*
 * Answers the channel status handlers' questions and carries out their orders by way of the key
 * families. Transmit, intercom and mute calls go to free functions, while encoder, page, ALI
 * controller and patch sending calls go to the object LaterKeyParts() returns. Integer answers are
 * turned into bool on the way back. The pot volume handler is the one piece of state held here,
 * and FindSpeakerByControl and SetSpeakerVolume both reach it through PotVolume.
 */
#include "runtime/keys/frame/CDefaultChannelStatusParts.h"

#include "model/CCardArray.h"
#include "runtime/core/cards/CCardTable.h"
#include "runtime/core/cards/CRtTrcInfo.h"
#include "runtime/keys/audio/CAllMuteHndlr.h"
#include "runtime/keys/audio/CPositionIntercomHndlr.h"
#include "runtime/keys/audio/CSpeakerVolumeHndlr.h"
#include "runtime/keys/core/CLaterKeyParts.h"
#include "runtime/keys/core/CPhonePatchControl.h"
#include "runtime/keys/radio/CTransmitBaseHndlr.h"
#include "runtime/keys/radio/CTransmitHndlr.h"
#include "runtime/keys/radio/TransmitOwnership.h"

CDefaultChannelStatusParts::CDefaultChannelStatusParts()
    : m_potVolume(std::make_unique<CSpeakerVolumeHndlr>()) {}

CDefaultChannelStatusParts::~CDefaultChannelStatusParts() = default;

bool CDefaultChannelStatusParts::IsAnyChannelTransmitting() {
    // The :: keeps this from being a call to the method itself.
    return ::IsAnyChannelTransmitting() != 0;
}

bool CDefaultChannelStatusParts::HasCurrentTransmitHandler() {
    return TransmitOwner() != nullptr;
}

void CDefaultChannelStatusParts::TransmitOnSelectedChannels(int keyFlag) {
    TransmitHelper().TransmitOnChannels(HelperTransmitList(), keyFlag, 1, 0);
}

// Takes the owner away from the TRC as well as returning it, so only the first caller gets it. The
// state is a local copy, which is why clearing the field has no effect on the TRC until
// SetTransmitState stores it.
CKeyPressHndlr* CDefaultChannelStatusParts::TakeEipToneOwner(CRtTrcInfo& trc) {
    CTrcTransmitState state = trc.GetTransmitState();
    CKeyPressHndlr* owner = state.m_pEipOwner;
    if (owner != nullptr) {
        state.m_pEipOwner = nullptr;
        trc.SetTransmitState(state);
    }
    return owner;
}

bool CDefaultChannelStatusParts::IsEncoderBusy() {
    return LaterKeyParts().IsEncoderSending();
}

void CDefaultChannelStatusParts::OnPageSent(CCardDef& trc) {
    LaterKeyParts().OnPageSent(&trc);
}

bool CDefaultChannelStatusParts::IsPositionIntercomActive() {
    return PosIntercomTalking() != 0;
}

void CDefaultChannelStatusParts::OnTransmitKey(int keyFlag) {
    LaterKeyParts().OnTransmitKey(keyFlag);
}

void CDefaultChannelStatusParts::RestoreAliController(uint16_t cardIndex) {
    LaterKeyParts().RestoreAliController(cardIndex);
}

CCardDef* CDefaultChannelStatusParts::PhonePatchTrc() {
    CPhonePatchControl* patch = ThePhonePatchControl();
    // With no phone patch control there is no patch TRC either, so callers must expect null.
    return patch != nullptr ? patch->GetPhonePatchTrc() : nullptr;
}

void CDefaultChannelStatusParts::SendPatchSetup(CCardDef* trc) {
    LaterKeyParts().SendPatchSetup(trc);
}

void CDefaultChannelStatusParts::SendPatchTransmit(CCardDef* trc) {
    LaterKeyParts().SendPatchTransmit(trc);
}

// The constructor already fills the pointer, so the handler is made here only if it is found
// empty. The reference stays owned by this object.
CSpeakerVolumeHndlr& CDefaultChannelStatusParts::PotVolume() {
    if (!m_potVolume) {
        m_potVolume = std::make_unique<CSpeakerVolumeHndlr>();
    }
    return *m_potVolume;
}

bool CDefaultChannelStatusParts::FindSpeakerByControl(int control, int& speaker) {
    return PotVolume().FindSpeakerByControl(control, speaker);
}

void CDefaultChannelStatusParts::SetSpeakerVolume(int speaker, int percent) {
    CSpeakerVolumeHndlr& volume = PotVolume();
    // The speaker is chosen before the handler is initialised, since the same handler may last
    // have served another speaker.
    volume.SetSpeaker(speaker);
    volume.InitHandler();
    volume.SetVolume(speaker, percent);
}

bool CDefaultChannelStatusParts::IsAllMuteActive() {
    return AllMuteOn() != 0;
}

bool CDefaultChannelStatusParts::IsAllMuteCoveringSpeakers() {
    return AuxSpeakersMuted() != 0;
}

void CDefaultChannelStatusParts::CancelAllMute() {
    ::CancelAllMute(0);
}
