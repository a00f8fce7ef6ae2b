/*
 * Carries calls of the runtime core over to the key handler code, mostly as single forwards that
 * narrow a value or turn an integer flag into a bool. The caption search walks a registry list
 * itself, and the takeover calls first ask whether a takeover host is installed. The object keeps
 * only a reference to the running position, through which it reaches the telephone lines and the
 * takeover table.
 */
#include "runtime/keys/frame/CRegistryKeyHost.h"

#include "runtime/core/app/CPositionRuntime.h"
#include "runtime/keys/assign/AssignmentOps.h"
#include "runtime/keys/assign/CAssignableChannelHndlr.h"
#include "runtime/keys/core/HandlerRegistries.h"
#include "runtime/keys/lines/CPhoneLineManager.h"
#include "runtime/keys/radio/CTransmitBaseHndlr.h"
#include "runtime/keys/radio/VolumeMacroOps.h"
#include "runtime/keys/takeover/CTakeoverHost.h"
#include "runtime/keys/takeover/CTakeoverTable.h"

CRegistryKeyHost::CRegistryKeyHost() : CRegistryKeyHost(ThePositionRuntime()) {}

intptr_t CRegistryKeyHost::NotifyHandlers(int functionType, intptr_t first, intptr_t second,
                                          const void* source) {
    return NotifyFunctionTypeHandlers(functionType, first, second, source);
}

void CRegistryKeyHost::NotifyByResource(uint32_t resource, int event, intptr_t first, intptr_t second,
                                        const void* source) {
    // Only the low 16 bits select the handlers: 0x00020105 reaches the same ones as 0x0105.
    NotifyResourceHandlers(static_cast<uint16_t>(resource & 0xFFFF), event, first, second, source);
}

std::optional<std::string> CRegistryKeyHost::FindAssignableChannelCaption(uint16_t channelValue) {
    CHandlerListMap& registry = ResourceRegistry();
    // Several handlers can share a channel value, and the first one of the assignable channel type
    // gives the caption. No value means that no such key was found, which differs from a key with
    // an empty caption.
    for (auto pos = registry.GetHeadPosition(channelValue); pos;) {
        const CKeyPressHndlr* handler = registry.GetNext(pos);
        if (handler->GetFunctionType() == CAssignableChannelHndlr::kFunctionType) {
            return handler->GetKeyCaptionText();
        }
    }
    return std::nullopt;
}

uint16_t CRegistryKeyHost::GetSelectedAssignablePosition() {
    return SelectedAssignmentPosition();
}

char CRegistryKeyHost::GetPositionLetter() {
    return m_runtime.Part<CPhoneLineManager>().Lines().GetPositionLetter();
}

void CRegistryKeyHost::UpdateChannelTransmitState(uint32_t statusValue) {
    // The channel state is the low byte alone, so 0x0103 is passed on as 3.
    CTransmitBaseHndlr::UpdateChannelTransmitState(static_cast<uint16_t>(statusValue & 0xFF));
}

void CRegistryKeyHost::StoreTakeoverPacket(std::span<const uint8_t> packet) {
    // Asked for on each call and not kept, so a takeover host installed later is still found.
    if (CTakeoverHost* takeover = m_runtime.Service<CTakeoverHost>().Installed()) {
        takeover->GetTakeoverTable().StorePacket(packet);
    }
}

int CRegistryKeyHost::ApplyTakeover() {
    CTakeoverHost* takeover = m_runtime.Service<CTakeoverHost>().Installed();
    return takeover != nullptr ? takeover->GetTakeoverTable().Apply() : 0;
}

void CRegistryKeyHost::SetVolumeDefaults(CVolumeMacroItem& item) {
    VolumeMacro::SetDefaults(item);
}

void CRegistryKeyHost::CaptureCurrentVolumes(CVolumeMacroItem& item, int withChannels) {
    VolumeMacro::CaptureCurrent(item, withChannels != 0);
}

void CRegistryKeyHost::ApplyVolumes(CVolumeMacroItem& item, int allSpeakers) {
    VolumeMacro::Apply(item, allSpeakers != 0);
}

void CRegistryKeyHost::ApplyVolumeSelections(CVolumeMacroItem& item) {
    VolumeMacro::ApplySelections(item);
}
