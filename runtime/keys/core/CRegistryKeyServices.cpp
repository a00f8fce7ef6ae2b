/*
 * Answers the key service calls by handing them to the handler registries, the assignment and
 * phone line code, the transmit handlers, the takeover table and the volume macros. It keeps no
 * state here; the work is to narrow or convert arguments and to cope with an absent takeover
 * service. Results come straight from the code called, apart from the caption search, which walks
 * the registry itself.
 */
#include "runtime/keys/core/CRegistryKeyServices.h"

#include "runtime/keys/assign/AssignmentOps.h"
#include "runtime/keys/assign/CAssignableChannelHndlr.h"
#include "runtime/keys/core/HandlerRegistries.h"
#include "runtime/keys/lines/CPhoneLineManager.h"
#include "runtime/keys/radio/CTransmitBaseHndlr.h"
#include "runtime/keys/radio/VolumeMacroOps.h"
#include "runtime/keys/takeover/CTakeoverServices.h"
#include "runtime/keys/takeover/CTakeoverTable.h"

intptr_t CRegistryKeyServices::NotifyHandlers(int functionType, intptr_t first, intptr_t second,
                                              const void* source) {
    return NotifyFunctionTypeHandlers(functionType, first, second, source);
}

void CRegistryKeyServices::NotifyByResource(uint32_t resource, int event, intptr_t first, intptr_t second,
                                            const void* source) {
    // Resources are keyed by 16 bits, so the upper half is dropped: 0x00012345 notifies the
    // handlers of 0x2345.
    NotifyResourceHandlers(static_cast<uint16_t>(resource & 0xFFFF), event, first, second, source);
}

std::optional<std::string> CRegistryKeyServices::FindAssignableChannelCaption(uint16_t channelValue) {
    CHandlerListMap& registry = ResourceRegistry();
    // Several handlers can share one channel value. The walk passes over other function types and
    // stops at the first assignable channel key, so later ones are not consulted.
    for (auto pos = registry.GetHeadPosition(channelValue); pos;) {
        const CKeyPressHndlr* handler = registry.GetNext(pos);
        if (handler->GetFunctionType() == CAssignableChannelHndlr::kFunctionType) {
            return handler->GetKeyCaptionText();
        }
    }
    // No value means no such key was found, which differs from a key whose caption is empty.
    return std::nullopt;
}

uint16_t CRegistryKeyServices::GetSelectedAssignablePosition() {
    return SelectedAssignmentPosition();
}

char CRegistryKeyServices::GetPositionLetter() {
    return ThePhoneLineManager().GetPositionLetter();
}

void CRegistryKeyServices::UpdateChannelTransmitState(uint32_t statusValue) {
    // Only the low byte is passed on: 0x0141 becomes 0x41.
    CTransmitBaseHndlr::UpdateChannelTransmitState(static_cast<uint16_t>(statusValue & 0xFF));
}

void CRegistryKeyServices::StoreTakeoverPacket(std::span<const uint8_t> packet) {
    // Without a takeover service the packet is dropped, not kept for later.
    if (CTakeoverServices* takeover = TheTakeoverServices()) {
        takeover->GetTakeoverTable().StorePacket(packet);
    }
}

int CRegistryKeyServices::ApplyTakeover() {
    CTakeoverServices* takeover = TheTakeoverServices();
    // Zero is also the answer when there is no takeover service to apply.
    return takeover != nullptr ? takeover->GetTakeoverTable().Apply() : 0;
}

void CRegistryKeyServices::SetVolumeDefaults(CVolumeMacroItem& item) {
    VolumeMacro::SetDefaults(item);
}

void CRegistryKeyServices::CaptureCurrentVolumes(CVolumeMacroItem& item, int withChannels) {
    // The int flags here and in ApplyVolumes count as true for any nonzero value, not just 1.
    VolumeMacro::CaptureCurrent(item, withChannels != 0);
}

void CRegistryKeyServices::ApplyVolumes(CVolumeMacroItem& item, int allSpeakers) {
    VolumeMacro::Apply(item, allSpeakers != 0);
}

void CRegistryKeyServices::ApplyVolumeSelections(CVolumeMacroItem& item) {
    VolumeMacro::ApplySelections(item);
}
