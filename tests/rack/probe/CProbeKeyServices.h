#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "runtime/core/CKeyHandlerServices.h"
#include "runtime/keys/takeover/CTakeoverTable.h"

// What a position without keys answers the runtime core: notifications go
// nowhere and the queries answer "none", but a received channel position
// takeover is kept and applied, as the position program does, in the
// probe's own takeover table.
class CProbeKeyServices final : public CKeyHandlerServices {
public:
    intptr_t NotifyHandlers(int, intptr_t, intptr_t, const void*) override { return 0; }
    void NotifyByResource(uint32_t, int, intptr_t, intptr_t, const void*) override {}
    std::optional<std::string> FindAssignableChannelCaption(uint16_t) override { return std::nullopt; }
    uint16_t GetSelectedAssignablePosition() override { return 0xFFFF; }
    char GetPositionLetter() override { return 0; }
    void UpdateChannelTransmitState(uint32_t) override {}
    void StoreTakeoverPacket(std::span<const uint8_t> packet) override { m_takeover.StorePacket(packet); }
    int ApplyTakeover() override { return m_takeover.Apply(); }
    void SetVolumeDefaults(CVolumeMacroItem&) override {}
    void CaptureCurrentVolumes(CVolumeMacroItem&, int) override {}
    void ApplyVolumes(CVolumeMacroItem&, int) override {}
    void ApplyVolumeSelections(CVolumeMacroItem&) override {}

    CTakeoverTable& Takeover() { return m_takeover; }

private:
    CTakeoverTable m_takeover;
};
