#pragma once

#include <cstdint>

// What the notification dispatcher calls of the channel status handlers of
// the key layer: the channel, card and position status notifications that
// need more than a line. The key layer registers its handlers with the
// dispatcher (CNotificationDispatcher::Register); until then
// each call does nothing. The parameter is handed on as posted. All calls
// come on the main thread.
class CChannelStatusNotifyHost {
public:
    virtual ~CChannelStatusNotifyHost() = default;

    // 1042: the phone patch handler's patch setup goes to its TRC card again.
    virtual void OnPhonePatchRekey() {}
    // 32797: the busy-audio rule; the handler checks that the own
    // position's settings ask for it.
    virtual void OnChannelBusyAudio(intptr_t /*param*/) {}
    // 32799 with high word 0: the tone on the card at the low word ended.
    virtual void OnEipToneEnded(intptr_t /*param*/) {}
    // 32805: push-to-talk pressed (non-zero) or released (0).
    virtual void OnPushToTalk(intptr_t /*param*/) {}
    // 32809: a manual volume pot moved.
    virtual void OnManualVolumePot(intptr_t /*param*/) {}
    // 32810: phone patch vox on / off.
    virtual void OnPhonePatchVox(intptr_t /*param*/) {}
    // 32813: left foot switch pressed / released.
    virtual void OnLeftFootSwitch(intptr_t /*param*/) {}
    // 32823: a patch group of a card line or sub-channel.
    virtual void OnSetPatchGroup(intptr_t /*param*/) {}
    // 32827: talk delay of the card at the low word.
    virtual void OnTalkDelay(intptr_t /*param*/) {}
    // 32834 (and 32830, 32831): the card at the card index is ready.
    virtual void OnCardReady(uint16_t /*cardIndex*/) {}
    // 32836: intercom from another position.
    virtual void OnTransmitIntercomAnother(intptr_t /*param*/) {}
    // 32873: an emergency ANI message was cleared.
    virtual void OnAniEmerMessageClear() {}
    // 32939: the selected channels' status.
    virtual void OnUpdateSelectedStatus() {}
};
