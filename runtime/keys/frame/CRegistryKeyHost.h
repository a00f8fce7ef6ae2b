#pragma once

#include "runtime/core/cards/CKeyHandlerHost.h"

class CPositionRuntime;

// The key handler layer's answer to the runtime core: notifications go to
// the handlers in the registries (by function type, by resource and its
// redundant partner). The operations of key families that are not built
// answer "none" and change nothing. The position program installs one for
// its whole run. Main thread only, as the registries.
//
// It answers for the running position it is given (the program's when none
// is named), which outlives it: one object for the life of the program.
class CRegistryKeyHost : public CKeyHandlerHost {
public:
    CRegistryKeyHost();
    explicit CRegistryKeyHost(CPositionRuntime& runtime) : m_runtime(runtime) {}

    intptr_t NotifyHandlers(int functionType, intptr_t first, intptr_t second, const void* source) override;
    void NotifyByResource(uint32_t resource, int event, intptr_t first, intptr_t second,
                          const void* source) override;
    std::optional<std::string> FindAssignableChannelCaption(uint16_t channelValue) override;
    uint16_t GetSelectedAssignablePosition() override;
    char GetPositionLetter() override;
    void UpdateChannelTransmitState(uint32_t statusValue) override;
    // The installed takeover table keeps and applies the packet; without
    // one nothing is kept and nothing is taken over.
    void StoreTakeoverPacket(std::span<const uint8_t> packet) override;
    int ApplyTakeover() override;
    void SetVolumeDefaults(CVolumeMacroItem& item) override;
    void CaptureCurrentVolumes(CVolumeMacroItem& item, int withChannels) override;
    void ApplyVolumes(CVolumeMacroItem& item, int allSpeakers) override;
    void ApplyVolumeSelections(CVolumeMacroItem& item) override;

private:
    CPositionRuntime& m_runtime;
};
