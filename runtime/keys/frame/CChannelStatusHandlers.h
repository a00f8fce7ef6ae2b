#pragma once

#include <cstdint>

#include "runtime/core/app/CChannelStatusNotifyHost.h"

class CCardDef;
class CKeyPressHndlr;
class CRtTrcInfo;

// What the main frame's channel and position status handlers need of the
// parts other key families own (transmit, telephone, phone patch, encoder
// call stack, position intercom, speakers, the login dialog) and of the
// main frame itself. Every operation answers "not in use" until its owner
// fills it in; CDefaultChannelStatusHost fills in those that are built.
// Main thread only.
class CChannelStatusHost {
public:
    virtual ~CChannelStatusHost() = default;

    // The operator login dialog is on the screen.
    virtual bool IsLoginDialogShowing() { return false; }

    // Transmit: some TRC channel of the card table is transmitting.
    virtual bool IsAnyChannelTransmitting() { return false; }
    // A handler holds this position's transmit now.
    virtual bool HasCurrentTransmitHandler() { return false; }
    // The position's own transmit (push-to-talk) keys (1) or unkeys (0) the
    // selected channels.
    virtual void TransmitOnSelectedChannels(int /*keyFlag*/) {}
    // The EIP Alert handler whose tone runs on the channel, taken out of the
    // channel's transmit state (null when none is recorded).
    virtual CKeyPressHndlr* TakeEipToneOwner(CRtTrcInfo& /*trc*/) { return nullptr; }

    // Encoder call stack: a page is being sent, or its first timer is armed.
    virtual bool IsEncoderBusy() { return false; }
    // The page on the TRC has gone out (its talk delay ended).
    virtual void OnPageSent(CCardDef& /*trc*/) {}

    // Position intercom is talking.
    virtual bool IsPositionIntercomActive() { return false; }

    // Telephone line controller: the transmit key released (0).
    virtual void OnTransmitKey(int /*keyFlag*/) {}
    // The ALI controller of a QTI card comes back after the card is ready.
    virtual void RestoreAliController(uint16_t /*cardIndex*/) {}
    // The telephone line of the key sends its state to the network server.
    virtual void SendLineStatusToServer(uint16_t /*lineKey*/) {}

    // Phone patch: its TRC (null when none), its keying request and its
    // transmit command.
    virtual CCardDef* PhonePatchTrc() { return nullptr; }
    virtual void SendPatchSetup(CCardDef* /*trc*/) {}
    virtual void SendPatchTransmit(CCardDef* /*trc*/) {}

    // Speakers: the speaker (0 to 13) a manual volume pot controls; false
    // when none does.
    virtual bool FindSpeakerByControl(int /*control*/, int& /*speaker*/) { return false; }
    // Sets the speaker's volume in percent (0 to 100).
    virtual void SetSpeakerVolume(int /*speaker*/, int /*percent*/) {}
    // All Mute is active; All Mute covers speakers 4 to 13 too.
    virtual bool IsAllMuteActive() { return false; }
    virtual bool IsAllMuteCoveringSpeakers() { return false; }
    virtual void CancelAllMute() {}
};

// The main frame's handlers of the channel, card and position status
// notifications that need more than a line: the busy audio of "Channel
// Busy", the end of an EIP tone, push-to-talk and the left foot switch with
// their debounce, the manual volume pots, the phone patch VOX, patch
// groups, talk delay, card ready, intercom from another position, cleared
// emergency ANI messages and the selected-channel report. Whoever builds them registers them with the
// notification dispatcher, which calls them by id. Main thread only.
class CChannelStatusHandlers : public CChannelStatusNotifyHost {
public:
    // A press within this time after the last accepted one is ignored.
    static constexpr uint32_t kDebounceMs = 500;
    // The longest caller text taken from an emergency ANI clear report.
    static constexpr int kAniTextMax = 32;

    // The parts outlive the handlers.
    explicit CChannelStatusHandlers(CChannelStatusHost& parts);

    // 32797: the busy audio of a channel busy report (P: the status value).
    void OnChannelBusyAudio(intptr_t param) override;
    // 32799 with high word 0: the EIP tone on the TRC at the low word ended.
    void OnEipToneEnded(intptr_t param) override;
    // 32805: push-to-talk pressed (non-zero) or released (0).
    void OnPushToTalk(intptr_t param) override;
    // 32809: manual volume pot moved (high word control, low word 0-255).
    void OnManualVolumePot(intptr_t param) override;
    // 32810: phone patch VOX on (non-zero) or off.
    void OnPhonePatchVox(intptr_t param) override;
    // 1042: the phone patch setup goes to the phone patch's TRC again.
    void OnPhonePatchRekey() override;
    // 32813: left foot switch pressed (1) or released (0).
    void OnLeftFootSwitch(intptr_t param) override;
    // 32823: the patch group of a card line or channel changed.
    void OnSetPatchGroup(intptr_t param) override;
    // 32827: the talk delay of the TRC at the low word ended.
    void OnTalkDelay(intptr_t param) override;
    // 32834 (and 32830, 32831): the card at the card index is ready.
    void OnCardReady(uint16_t cardIndex) override;
    // 32836: another position talks to this one on intercom (high word 1)
    // or stops (0). The caption status shows its card name while it talks;
    // the keys that follow the last caller (112) and the position volumes
    // (114) are told.
    void OnTransmitIntercomAnother(intptr_t param) override;
    // 32873: the emergency ANI messages cleared at the status thread.
    void OnAniEmerMessageClear() override;
    // 32939: the selected channels to the local control socket.
    void OnUpdateSelectedStatus() override;

private:
    // True when a press at `now` falls within the debounce time of the last
    // accepted one (stamp); otherwise the stamp becomes `now`.
    static bool IsBounce(uint32_t& stamp, bool& stamped, uint32_t now);

    CChannelStatusHost& m_parts;
    uint32_t m_pushToTalkStamp = 0;
    uint32_t m_footSwitchStamp = 0;
    bool m_pushToTalkStamped = false;
    bool m_footSwitchStamped = false;
    // The high word of the last intercom caller shown (1 while one talks).
    int m_intercomCaller = 0;
};
