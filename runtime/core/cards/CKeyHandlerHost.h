#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

class CVolumeMacroItem;

// What the runtime core calls of the key handlers: the notification
// registries (by function type and by card or channel resource) and the few
// handler states the core reads. The key handler layer installs its
// implementation when the position program starts; until then, and in
// tests that install none, every notification goes nowhere and the queries
// answer "none".
//
// Threads: the key handlers are main-thread objects, so every member is
// called on the main thread only, with two exceptions the status thread
// calls: StoreTakeoverPacket and ApplyTakeover, which reach the takeover
// table (guarded by its own locks) and touch no key handler. A worker that
// has news for a key handler posts a notification; its handling on the main
// thread calls in here.
class CKeyHandlerHost {
public:
    virtual ~CKeyHandlerHost() = default;

    // Calls OnNotify of every key handler registered under the function
    // type code; the last handler's result, 0 when none is registered.
    virtual intptr_t NotifyHandlers(int functionType, intptr_t first, intptr_t second,
                                    const void* source) = 0;
    // Calls OnStatus of every handler registered under the resource (only
    // the low 16 bits count), then of those under the resource's linked
    // redundant card address.
    virtual void NotifyByResource(uint32_t resource, int event, intptr_t first, intptr_t second,
                                  const void* source) = 0;
    // The key caption of the first Assignable Channel key registered under
    // the channel value; none when there is none.
    virtual std::optional<std::string> FindAssignableChannelCaption(uint16_t channelValue) = 0;
    // The address of the position chosen with the Assignable Position keys,
    // 0xFFFF when none is chosen.
    virtual uint16_t GetSelectedAssignablePosition() = 0;
    // The telephone line controller's letter of this position ('A' + the
    // own position index); 0 before the controller is set up.
    virtual char GetPositionLetter() = 0;
    // A TRC channel's transmit mode changed (status value = card index).
    virtual void UpdateChannelTransmitState(uint32_t statusValue) = 0;
    // A channel position takeover report (status opcode 0x5A): the takeover
    // table keeps the packet, then applies what it holds; Apply returns 1
    // when a takeover was made. Without takeover keys nothing is kept (0).
    // Called on the status thread: they touch no key handler.
    virtual void StoreTakeoverPacket(std::span<const uint8_t> /*packet*/) {}
    virtual int ApplyTakeover() { return 0; }

    // The volume item operations of the key handler layer, used on the
    // position's local volume item. Fill the item from the configuration.
    virtual void SetVolumeDefaults(CVolumeMacroItem& item) = 0;
    // Record the current speaker volumes and, with channels set, every
    // channel's current level, mute and select state.
    virtual void CaptureCurrentVolumes(CVolumeMacroItem& item, int withChannels) = 0;
    // Send the item's speaker levels, channel levels and mutes.
    virtual void ApplyVolumes(CVolumeMacroItem& item, int allSpeakers) = 0;
    // Restore the item's simultaneous-select mode and selections.
    virtual void ApplyVolumeSelections(CVolumeMacroItem& item) = 0;
};

// The key handler host of the running position is a service of the
// position runtime (CPositionRuntime::Service<CKeyHandlerHost>()), installed
// and removed only while no worker thread runs: the status thread reads the
// installed pointer without waiting.

// Passes every call on to the key handler host installed in the running
// position at the time of the call; while none is installed, notifications
// go nowhere, the queries answer "none" (0xFFFF, 0, no caption) and the
// volume operations do nothing. For code below the runtime object that
// calls the installed host without holding the runtime. It is defined beside
// the runtime object.
class CInstalledKeyHandlerHost final : public CKeyHandlerHost {
public:
    intptr_t NotifyHandlers(int functionType, intptr_t first, intptr_t second, const void* source) override;
    void NotifyByResource(uint32_t resource, int event, intptr_t first, intptr_t second,
                          const void* source) override;
    std::optional<std::string> FindAssignableChannelCaption(uint16_t channelValue) override;
    uint16_t GetSelectedAssignablePosition() override;
    char GetPositionLetter() override;
    void UpdateChannelTransmitState(uint32_t statusValue) override;
    void StoreTakeoverPacket(std::span<const uint8_t> packet) override;
    int ApplyTakeover() override;
    void SetVolumeDefaults(CVolumeMacroItem& item) override;
    void CaptureCurrentVolumes(CVolumeMacroItem& item, int withChannels) override;
    void ApplyVolumes(CVolumeMacroItem& item, int allSpeakers) override;
    void ApplyVolumeSelections(CVolumeMacroItem& item) override;
};

// The source of a notification that no key made (a keyless select, a volume
// macro's telephone on-line): not null and no key, so every key told follows.
inline constexpr char kNoKeySource = 0;

// Forwarders that do nothing (and answer 0) while no services are installed.
intptr_t NotifyHandlers(int functionType, intptr_t first, intptr_t second, const void* source);
void NotifyByResource(uint32_t resource, int event, intptr_t first, intptr_t second, const void* source);
