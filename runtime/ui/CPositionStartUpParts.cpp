/*
 * Joins the position's start-up, the telephone line manager and the telephone keys to the parts
 * that do the work. One object installs itself as the services of the line manager and as the host
 * of the phone keys, then passes line events on to the local control socket and start-up calls on
 * to the line manager. Services() hands the same object to the start-up in several roles, so it
 * must stay alive as long as those pointers are used.
 */
#include "runtime/ui/CPositionStartUpParts.h"

#include "model/NotificationIds.h"
#include "model/RuntimeServices.h"
#include "model/cards/CPicInfo.h"
#include "platform/CProfile.h"
#include "runtime/core/device/CToneGenerator.h"
#include "runtime/diag/CErrorLog.h"
#include "runtime/keys/core/HandlerRegistries.h"
#include "runtime/keys/core/OwnPositionCard.h"
#include "runtime/keys/lines/CPhoneLineManager.h"
#include "runtime/keys/phone/PhoneLinesShownHere.h"

// The phone parts get a pointer to the audio parts, so both are members and live equally long as
// the installation made here.
CPositionStartUpParts::CPositionStartUpParts() : m_phoneParts(ThePhoneLineManager(), &m_audioParts) {
    InstallLaterKeyParts(&m_phoneParts);
    ThePhoneLineManager().SetServices(this);
    InstallPhoneKeyHost(this);
}

CPositionStartUpParts::~CPositionStartUpParts() {
    // Each registration is withdrawn only if it still points here; a host installed by someone
    // else in the meantime stays in place.
    if (&ThePhoneKeyHost() == this) {
        InstallPhoneKeyHost(nullptr);
    }
    if (ThePhoneLineManager().GetServices() == this) {
        ThePhoneLineManager().SetServices(nullptr);
    }
    // Done in the destructor body because the store and the phone parts are members, destroyed
    // only after the body has run.
    InstallPosVolStore(nullptr);
    InstallLaterKeyParts(nullptr);
}

void CPositionStartUpParts::MarkLinesShownHere() {
    MarkPhoneLinesShownHere();
}

void CPositionStartUpParts::InitHandler() {
    ThePhoneLineManager().InitHandler();
}

void CPositionStartUpParts::ReinitHandler() {
    ThePhoneLineManager().ReinitHandler();
}

void CPositionStartUpParts::ResolveAliControllers() {
    ThePhoneLineManager().ResolveAliControllers();
}

void CPositionStartUpParts::BroadcastAliControllers() {
    ThePhoneLineManager().BroadcastAliControllers();
}

void CPositionStartUpParts::SendLineState(std::string_view line, int value) {
    // Without an open socket the event is dropped, not kept for later. The other Send methods that
    // use the socket work the same way.
    if (CUdpControlSocket* socket = m_controlSocket.Socket()) {
        socket->SendLineState(line, value);
    }
}

void CPositionStartUpParts::SendLineAnswered(uint16_t position, std::string_view line) {
    if (CUdpControlSocket* socket = m_controlSocket.Socket()) {
        socket->SendLineAnswered(position, line);
    }
}

void CPositionStartUpParts::PostDiagnosticsMessage(uint32_t message) {
    // No diagnostics thread takes part here, so a dial start is answered at once with OkToDial,
    // and other messages need no answer.
    if (message != kLocalDialStart) {
        return;
    }
    if (CNotificationSink* sink = TheNotificationSink()) {
        sink->PostNotification(NotifyId::OkToDial, 0);
    }
}

void CPositionStartUpParts::SendMicMuteState(int muted) {
    if (CUdpControlSocket* socket = m_controlSocket.Socket()) {
        socket->SendMicMuteState(muted);
    }
}

void CPositionStartUpParts::SendRingingStopped(std::string_view line) {
    if (CUdpControlSocket* socket = m_controlSocket.Socket()) {
        socket->SendRingingStopped(line);
    }
}

void CPositionStartUpParts::SendCallInfo(std::string_view data) {
    if (CUdpControlSocket* socket = m_controlSocket.Socket()) {
        socket->SendCallInfo(data);
    }
}

void CPositionStartUpParts::SendCallDetails(std::string_view text, std::string_view firstAni,
                                            std::string_view secondAni, std::string_view line) {
    if (CUdpControlSocket* socket = m_controlSocket.Socket()) {
        socket->SendCallDetails(text, text.size(), firstAni, secondAni, line);
    }
}

void CPositionStartUpParts::SendCallDataToServer(CPhoneLine& line) {
    ThePhoneLineManager().SendCallDataToServer(line);
}

std::filesystem::path CPositionStartUpParts::GetRecordingMountRoot() {
    return CProfile::ProgramProfile().GetString("intrecorder", "servermountroot", "");
}

void CPositionStartUpParts::RecreatePositionVolumeStore() {
    // The global pointer is cleared before the old store is destroyed, and the new one is
    // installed only after loading, so users of the pointer meet neither a deleted nor an unloaded
    // store.
    InstallPosVolStore(nullptr);
    m_posVolStore.reset();
    m_posVolStore = std::make_unique<CPosVolStore>();
    m_posVolStore->Load();
    InstallPosVolStore(m_posVolStore.get());
}

void CPositionStartUpParts::LoadErrorLog() {
    theErrorLog.Load();
}

CStartUpServices CPositionStartUpParts::Services() {
    CStartUpServices services;
    services.stores = this;
    services.keyRefresh = this;
    services.phoneLines = this;
    services.controlSocket = &m_controlSocket;
    return services;
}

void CPositionStartUpParts::RefreshAssignableChannels() {
    ::RefreshAssignableChannels();
}

void CPositionStartUpParts::Configure(CPositionStartUp& startUp) {
    // Passes the function and not its result, so the card is looked up when the start-up calls it.
    startUp.SetOwnPositionCard(&CPositionStartUpParts::OwnPositionPic);
}

int CPositionStartUpParts::GetRingLevel() {
    const CPicInfo* own = OwnPositionPic();
    // The card holds a percentage, which is converted to the tone generator's volume scale;
    // without an own PIC the result is 0.
    return own != nullptr ? CToneGenerator::VolumeOfPercent(own->m_podInfo.m_nRingVolumeDefault) : 0;
}

const CPicInfo* CPositionStartUpParts::OwnPositionPic() {
    return DynamicDowncast<CPicInfo>(GetOwnPositionCard());
}
