#pragma once

#include <memory>

#include "runtime/keys/frame/CChannelStatusHandlers.h"

class CSpeakerVolumeHndlr;

// The status handlers' parts as the program has them: the transmit keys,
// the position intercom, the speaker and All Mute keys and the phone patch
// control answer for themselves; the telephone line controller, the phone
// patch keys and the encoder call stack through the installed later key
// parts. The main frame derives from it for what it holds itself (the
// login dialog, the network server link). Main thread only.
class CDefaultChannelStatusHost : public CChannelStatusHost {
public:
    CDefaultChannelStatusHost();
    ~CDefaultChannelStatusHost() override;
    CDefaultChannelStatusHost(const CDefaultChannelStatusHost&) = delete;
    CDefaultChannelStatusHost& operator=(const CDefaultChannelStatusHost&) = delete;

    // A TRC of the card table is held by a Transmit key (or the keyless
    // transmit) or a channel cell.
    bool IsAnyChannelTransmitting() override;
    bool HasCurrentTransmitHandler() override;
    // Through the keyless transmit handler on its own list of the selected
    // channels.
    void TransmitOnSelectedChannels(int keyFlag) override;
    CKeyPressHndlr* TakeEipToneOwner(CRtTrcInfo& trc) override;

    bool IsEncoderBusy() override;
    void OnPageSent(CCardDef& trc) override;
    bool IsPositionIntercomActive() override;
    void OnTransmitKey(int keyFlag) override;
    void RestoreAliController(uint16_t cardIndex) override;

    CCardDef* PhonePatchTrc() override;
    void SendPatchSetup(CCardDef* trc) override;
    void SendPatchTransmit(CCardDef* trc) override;

    // Through the keyless speaker volume handler of the pots.
    bool FindSpeakerByControl(int control, int& speaker) override;
    void SetSpeakerVolume(int speaker, int percent) override;
    bool IsAllMuteActive() override;
    bool IsAllMuteCoveringSpeakers() override;
    void CancelAllMute() override;

private:
    // The keyless speaker volume handler of the pots, made on first use.
    CSpeakerVolumeHndlr& PotVolume();

    std::unique_ptr<CSpeakerVolumeHndlr> m_potVolume;
};
