#pragma once

#include <cstdint>
#include <string_view>

#include "runtime/core/status/CNotification.h"

// The callees of the notification dispatcher outside the key handler
// registries and the main frame: the local control socket's events, the
// assignment and busy notifications of the key layer and the telephone line
// controller. Every operation does nothing until the subsystem that owns it
// installs its implementation (CNotificationDispatcher::SetTargets).
class CDispatchTargetHost {
public:
    virtual ~CDispatchTargetHost() = default;

    // Local control socket events.
    virtual void SendChannelRxState(intptr_t /*param*/) {}
    virtual void SendChannelTxStatus(intptr_t /*param*/) {}
    virtual void SendPositionInput(int /*input*/) {}
    virtual void SendCardInputState(intptr_t /*param*/, int /*inputData*/) {}
    virtual void SendCardOutputStates(intptr_t /*param*/) {}
    // A line started ringing (its first ring indication).
    virtual void SendLineRinging(std::string_view /*line*/) {}

    // Key layer: a remote position's channel assignment set (with the
    // channel's caption, empty when unknown) or cleared.
    virtual void SetChannelAssignment(const SRemoteAssignment& /*record*/, std::string_view /*caption*/) {}
    virtual void ClearChannelAssignment(const SRemoteAssignment& /*record*/) {}
    // Key layer: the busy notification of a channel.
    virtual void NotifyChannelBusy(intptr_t /*param*/) {}
    // Key layer: the busy-group notification (channel bits 0-29, kind bit
    // 30, flag bit 31, value bits 16-29).
    virtual void NotifyBusyGroup(uint32_t /*channel*/, int /*kind*/, int /*flag*/, int /*value*/) {}
    // Key layer: the phone patch handler's key operation with no key (the
    // telephone went on hook).
    virtual void PhonePatchOnHook() {}

    // Telephone line controller.
    virtual void SwitchAliController(uint16_t /*cardIndex*/) {}
    virtual void SetAliControllers(int /*highWord*/, intptr_t /*param*/) {}
    virtual void SendAliControllersTo(intptr_t /*param*/) {}
    virtual void UpdateAliLinkErrors(uint8_t /*byte3*/, uint8_t /*byte2*/, uint8_t /*byte1*/,
                                     uint8_t /*byte0*/) {}
};
