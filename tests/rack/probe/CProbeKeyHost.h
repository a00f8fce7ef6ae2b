#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <thread>

#include "runtime/core/cards/CKeyHandlerHost.h"
#include "runtime/keys/core/HandlerRegistries.h"
#include "runtime/keys/frame/CRegistryKeyHost.h"
#include "runtime/keys/takeover/CTakeoverTable.h"

// What a position without keys answers the runtime core: notifications go
// nowhere and the queries answer "none", but a received channel position
// takeover is kept and applied, as the position program does, in the
// probe's own takeover table. With RouteToKeys, the notifications made on the
// main thread (the thread that built this object) reach the probe's keys
// through the registries, as in the position program.
class CProbeKeyHost final : public CKeyHandlerHost {
public:
    intptr_t NotifyHandlers(int functionType, intptr_t first, intptr_t second, const void* source) override {
        return OnMainThread() ? NotifyFunctionTypeHandlers(functionType, first, second, source) : 0;
    }
    void NotifyByResource(uint32_t resource, int event, intptr_t first, intptr_t second,
                          const void* source) override {
        if (OnMainThread()) {
            NotifyResourceHandlers(static_cast<uint16_t>(resource), event, first, second, source);
        }
    }
    void RouteToKeys() { m_bRoute = true; }
    // With RouteToKeys, the caption of the probe's Assignable Channel key of
    // the channel, as the registries give it.
    std::optional<std::string> FindAssignableChannelCaption(uint16_t channelValue) override {
        return OnMainThread() ? m_registry.FindAssignableChannelCaption(channelValue) : std::nullopt;
    }
    uint16_t GetSelectedAssignablePosition() override { return 0xFFFF; }
    char GetPositionLetter() override { return 0; }
    // A channel's busy report moves its transmit state (and ends a page
    // on it) as in the position program.
    void UpdateChannelTransmitState(uint32_t statusValue) override {
        if (OnMainThread()) {
            m_registry.UpdateChannelTransmitState(statusValue);
        }
    }
    void StoreTakeoverPacket(std::span<const uint8_t> packet) override { m_takeover.StorePacket(packet); }
    int ApplyTakeover() override { return m_takeover.Apply(); }
    void SetVolumeDefaults(CVolumeMacroItem&) override {}
    void CaptureCurrentVolumes(CVolumeMacroItem&, int) override {}
    void ApplyVolumes(CVolumeMacroItem&, int) override {}
    void ApplyVolumeSelections(CVolumeMacroItem&) override {}

    CTakeoverTable& Takeover() { return m_takeover; }

private:
    bool OnMainThread() const { return m_bRoute && std::this_thread::get_id() == m_mainThread; }

    CRegistryKeyHost m_registry;
    CTakeoverTable m_takeover;
    std::thread::id m_mainThread = std::this_thread::get_id();
    bool m_bRoute = false;
};
