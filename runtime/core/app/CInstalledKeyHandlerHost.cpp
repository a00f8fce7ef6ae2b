/*
 * Forwards key handler requests to whichever host is installed in the position runtime at the
 * moment of the call. Each method looks the host up again through Installed() and keeps no
 * pointer, so a host installed or removed between two calls is picked up by the next one. With no
 * host installed, requests that return nothing are dropped and the others answer with a neutral
 * value. The two free functions at the end give callers the same forwarding without an object of
 * their own.
 */
#include "runtime/core/cards/CKeyHandlerHost.h"

#include "runtime/core/app/CPositionRuntime.h"

namespace {

// Null while no host is installed, so each caller tests the result before using it.
CKeyHandlerHost* Installed() {
    return ThePositionRuntime().Service<CKeyHandlerHost>().Installed();
}

}  // namespace

intptr_t CInstalledKeyHandlerHost::NotifyHandlers(int functionType, intptr_t first, intptr_t second,
                                                  const void* source) {
    CKeyHandlerHost* host = Installed();
    return host == nullptr ? 0 : host->NotifyHandlers(functionType, first, second, source);
}

void CInstalledKeyHandlerHost::NotifyByResource(uint32_t resource, int event, intptr_t first, intptr_t second,
                                                const void* source) {
    if (CKeyHandlerHost* host = Installed()) {
        host->NotifyByResource(resource, event, first, second, source);
    }
}

std::optional<std::string> CInstalledKeyHandlerHost::FindAssignableChannelCaption(uint16_t channelValue) {
    CKeyHandlerHost* host = Installed();
    return host == nullptr ? std::nullopt : host->FindAssignableChannelCaption(channelValue);
}

uint16_t CInstalledKeyHandlerHost::GetSelectedAssignablePosition() {
    CKeyHandlerHost* host = Installed();
    // 0xFFFF stands for no selected position here, because 0 could be taken for a real one.
    return host == nullptr ? 0xFFFF : host->GetSelectedAssignablePosition();
}

char CInstalledKeyHandlerHost::GetPositionLetter() {
    CKeyHandlerHost* host = Installed();
    // The null character, not the digit '0', is the answer without a host.
    return host == nullptr ? 0 : host->GetPositionLetter();
}

void CInstalledKeyHandlerHost::UpdateChannelTransmitState(uint32_t statusValue) {
    if (CKeyHandlerHost* host = Installed()) {
        host->UpdateChannelTransmitState(statusValue);
    }
}

void CInstalledKeyHandlerHost::StoreTakeoverPacket(std::span<const uint8_t> packet) {
    if (CKeyHandlerHost* host = Installed()) {
        host->StoreTakeoverPacket(packet);
    }
}

int CInstalledKeyHandlerHost::ApplyTakeover() {
    CKeyHandlerHost* host = Installed();
    return host == nullptr ? 0 : host->ApplyTakeover();
}

void CInstalledKeyHandlerHost::SetVolumeDefaults(CVolumeMacroItem& item) {
    if (CKeyHandlerHost* host = Installed()) {
        host->SetVolumeDefaults(item);
    }
}

void CInstalledKeyHandlerHost::CaptureCurrentVolumes(CVolumeMacroItem& item, int withChannels) {
    if (CKeyHandlerHost* host = Installed()) {
        host->CaptureCurrentVolumes(item, withChannels);
    }
}

void CInstalledKeyHandlerHost::ApplyVolumes(CVolumeMacroItem& item, int allSpeakers) {
    if (CKeyHandlerHost* host = Installed()) {
        host->ApplyVolumes(item, allSpeakers);
    }
}

void CInstalledKeyHandlerHost::ApplyVolumeSelections(CVolumeMacroItem& item) {
    if (CKeyHandlerHost* host = Installed()) {
        host->ApplyVolumeSelections(item);
    }
}

intptr_t NotifyHandlers(int functionType, intptr_t first, intptr_t second, const void* source) {
    // A temporary is enough, since the lookup happens inside the call and nothing has to last
    // beyond it.
    return CInstalledKeyHandlerHost().NotifyHandlers(functionType, first, second, source);
}

void NotifyByResource(uint32_t resource, int event, intptr_t first, intptr_t second, const void* source) {
    CInstalledKeyHandlerHost().NotifyByResource(resource, event, first, second, source);
}
