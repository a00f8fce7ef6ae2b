/*
 * Serves as the hub between the position's start-up, the telephone line manager, the phone keys,
 * the background diagnostics and the server link. The constructor installs the object in the
 * runtime's registries and the destructor takes it out again. Line events go out through the
 * control socket, line states and the operator's name go through the server link, and dial
 * messages go to the diagnostics thread. These three can each be absent, and the methods check for
 * that on every call, so the links can be set or removed while the program runs.
 */
#include "runtime/ui/CPositionStartUpServices.h"

#include "model/NotificationIds.h"
#include "model/RuntimeServices.h"
#include "model/cards/CPicInfo.h"
#include "platform/CProfile.h"
#include "runtime/core/app/CPositionRuntime.h"
#include "runtime/core/device/CToneGenerator.h"
#include "runtime/core/serial/CSerialPortTable.h"
#include "runtime/diag/CErrorLog.h"
#include "runtime/diag/bkgnd/CBkGndDiagLink.h"
#include "runtime/keys/core/HandlerRegistries.h"
#include "runtime/keys/core/OwnPositionCard.h"
#include "runtime/keys/frame/CServerLinkHandlers.h"
#include "runtime/keys/lines/CPhoneLineManager.h"
#include "runtime/keys/paging/CEncoderHistoryHost.h"
#include "runtime/keys/phone/PhoneLinesShownHere.h"

// Builds a chain: phone parts point to paging parts, which point to audio parts. Only the head of
// the chain is installed as key family host. Members are initialised in the order of their
// declaration in the class, so audio, paging and phone parts must stay declared in that order.
CPositionStartUpServices::CPositionStartUpServices()
    : m_pagingParts(&m_audioParts),
      m_phoneParts(ThePositionRuntime().Part<CPhoneLineManager>(), &m_pagingParts) {
    InstallKeyFamilyHost(&m_phoneParts);
    ThePositionRuntime().Part<CPhoneLineManager>().SetServices(this);
    InstallPhoneKeyHost(this);
}

CPositionStartUpServices::~CPositionStartUpServices() {
    // Compares addresses so that only this object's own registration is removed. If another host
    // has taken the place since, it stays installed.
    if (&ThePositionRuntime().ServiceOrDefault<CPhoneKeyHost>().Get() == this) {
        InstallPhoneKeyHost(nullptr);
    }
    if (ThePositionRuntime().Part<CPhoneLineManager>().GetServices() == this) {
        ThePositionRuntime().Part<CPhoneLineManager>().SetServices(nullptr);
    }
    // The volume store and the key parts are members and die after this body, so the global
    // pointers to them must be cleared here first.
    InstallPosVolStore(nullptr);
    InstallKeyFamilyHost(nullptr);
}

void CPositionStartUpServices::MarkLinesShownHere() {
    MarkPhoneLinesShownHere();
}

void CPositionStartUpServices::InitHandler() {
    ThePositionRuntime().Part<CPhoneLineManager>().InitHandler();
}

void CPositionStartUpServices::ReinitHandler() {
    ThePositionRuntime().Part<CPhoneLineManager>().ReinitHandler();
}

void CPositionStartUpServices::ResolveAliControllers() {
    // Reached through the line manager's ALI controller part, while the handler set-up above calls
    // the manager itself.
    ThePositionRuntime().Part<CPhoneLineManager>().AliControllers().ResolveAliControllers();
}

void CPositionStartUpServices::BroadcastAliControllers() {
    ThePositionRuntime().Part<CPhoneLineManager>().AliControllers().BroadcastAliControllers();
}

void CPositionStartUpServices::SendLineState(std::string_view line, int value) {
    // With no socket open the event is lost; nothing is queued. This holds for the other socket
    // messages below too.
    if (CUdpControlSocket* socket = m_controlSocket.Socket()) {
        socket->SendLineState(line, value);
    }
}

void CPositionStartUpServices::SendLineAnswered(uint16_t position, std::string_view line) {
    if (CUdpControlSocket* socket = m_controlSocket.Socket()) {
        socket->SendLineAnswered(position, line);
    }
}

void CPositionStartUpServices::ResumeSupervision() {
    if (m_diagnostics != nullptr) {
        m_diagnostics->ResumeSupervision();
    }
}

void CPositionStartUpServices::PostDiagnosticsMessage(uint32_t message) {
    // Two cases fall through to the code below: no link is set, or the link did not take the
    // message. A message that was taken ends here, because the diagnostics thread then gives the
    // answer.
    if (m_diagnostics != nullptr && m_diagnostics->PostThreadMessage(message)) {
        return;
    }
    // Only a dial start has someone waiting for an answer. The end of a dial has nothing to
    // release without the thread, so it is dropped.
    if (message != kLocalDialStart) {
        return;
    }
    // Answers in place of the diagnostics thread, so that a waiting number does not wait for ever.
    // Without a notification host no answer is sent.
    if (CNotificationHost* sink = TheNotificationHost()) {
        sink->PostNotification(NotifyId::OkToDial, 0);
    }
}

void CPositionStartUpServices::SendMicMuteState(int muted) {
    if (CUdpControlSocket* socket = m_controlSocket.Socket()) {
        socket->SendMicMuteState(muted);
    }
}

void CPositionStartUpServices::SendRingingStopped(std::string_view line) {
    if (CUdpControlSocket* socket = m_controlSocket.Socket()) {
        socket->SendRingingStopped(line);
    }
}

void CPositionStartUpServices::SendCallInfo(std::string_view data) {
    if (CUdpControlSocket* socket = m_controlSocket.Socket()) {
        socket->SendCallInfo(data);
    }
}

void CPositionStartUpServices::SendCallDetails(std::string_view text, std::string_view firstAni,
                                               std::string_view secondAni, std::string_view line) {
    if (CUdpControlSocket* socket = m_controlSocket.Socket()) {
        // The length is handed over separately, next to the text itself.
        socket->SendCallDetails(text, text.size(), firstAni, secondAni, line);
    }
}

void CPositionStartUpServices::SendCallDataToServer(CPhoneLine& line) {
    ThePositionRuntime().Part<CPhoneLineManager>().CallRecords().SendCallDataToServer(line);
}

std::filesystem::path CPositionStartUpServices::GetRecordingMountRoot() {
    return CProfile::ProgramProfile().GetString("intrecorder", "servermountroot", "");
}

CNetworkManagerDlg* CPositionStartUpServices::GetNetworkLink() {
    // Null in two cases: no server link is set, or the link handlers have no network link at
    // present. Callers must test the result.
    return m_serverLink != nullptr ? m_serverLink->Link() : nullptr;
}

void CPositionStartUpServices::SendLineStatusToServer(CPhoneLine& line) {
    if (m_serverLink != nullptr) {
        m_serverLink->SendLineStatusToServer(line);
    }
}

std::string CPositionStartUpServices::GetOperatorName() {
    // Empty while nobody is logged on (the link itself says "Unknown").
    CNetworkManagerDlg* link = GetNetworkLink();
    // The login name decides, since the operator name is not empty when nobody is logged on. The
    // null test must come first, as it guards both calls on the link.
    return link != nullptr && !link->GetLoginName().empty() ? link->GetOperatorName() : std::string();
}

void CPositionStartUpServices::RecreatePositionVolumeStore() {
    // Removes the old store first, so for the time of the load no store is installed. The new one
    // is installed only once it is filled.
    DeletePositionVolumeStore();
    m_posVolStore = std::make_unique<CPosVolStore>();
    m_posVolStore->Load();
    InstallPosVolStore(m_posVolStore.get());
}

void CPositionStartUpServices::DeletePositionVolumeStore() {
    // Uninstall before destroying: in the other order the installed pointer would refer to a
    // deleted store. Calling this with no store present does no harm, as resetting an empty
    // pointer does nothing.
    InstallPosVolStore(nullptr);
    m_posVolStore.reset();
}

void CPositionStartUpServices::LoadEncoderHistory() {
    EncoderHistoryHost().LoadHistory();
}

void CPositionStartUpServices::LoadErrorLog() {
    theErrorLog.Load();
}

CStartUpServices CPositionStartUpServices::Services() {
    CStartUpServices services;
    services.stores = this;
    services.keyRefresh = this;
    services.phoneLines = this;
    services.controlSocket = &m_controlSocket;
    services.diagnostics = this;
    // Unlike the other entries, this one belongs to the position runtime and not to this object.
    services.serialPorts = &ThePositionRuntime().Part<CSerialPortTable>();
    return services;
}

void CPositionStartUpServices::RefreshAssignableChannels() {
    ::RefreshAssignableChannels();
}

void CPositionStartUpServices::Configure(CPositionStartUp& startUp) {
    // Hands over the function itself, so each call finds the card that is the own position at that
    // moment.
    startUp.SetOwnPositionCard(&CPositionStartUpServices::OwnPositionPic);
}

int CPositionStartUpServices::GetRingLevel() {
    const CPicInfo* own = OwnPositionPic();
    // The default ring volume is a percentage and must be converted before the tone generator can
    // use it.
    return own != nullptr ? CToneGenerator::VolumeOfPercent(own->m_podInfo.m_nRingVolumeDefault) : 0;
}

const CPicInfo* CPositionStartUpServices::OwnPositionPic() {
    // A card of another type than PIC gives null, just like a missing one, so callers have a
    // single case to test.
    return DynamicDowncast<CPicInfo>(GetOwnPositionCard());
}
