#pragma once

#include "runtime/core/app/CPositionStartUp.h"
#include "runtime/core/app/StartUpServices.h"
#include "runtime/keys/audio/CAudioKeyHost.h"
#include "runtime/keys/audio/CPosVolStore.h"
#include "runtime/keys/lines/CPhoneLineHost.h"
#include "runtime/keys/paging/CPagingKeyHost.h"
#include "runtime/keys/phone/CPhoneKeyHost.h"
#include "runtime/keys/phone/CPhoneKeysPatchHost.h"
#include "runtime/keys/phone/CPhoneLineKeyHost.h"
#include "runtime/keys/udp/CUdpControlService.h"

class CBkGndDiagLink;
class CServerLinkHandlers;
class CPicInfo;
class CToneGenerator;

// The parts of the position program that its start-up calls, as far as
// they are built: the error log's store, the key refresh of the
// assignable channel keys and the local control socket. The parts later stages build are
// added here as they come; until then they stay null in Services().
class CPositionStartUpServices : public CStartUpStores,
                                 public CStartUpKeyRefresh,
                                 public CStartUpPhoneLines,
                                 public CStartUpDiagnostics,
                                 public CPhoneLineHost,
                                 public CPhoneKeyHost {
public:
    CPositionStartUpServices();
    ~CPositionStartUpServices() override;
    CPositionStartUpServices(const CPositionStartUpServices&) = delete;
    CPositionStartUpServices& operator=(const CPositionStartUpServices&) = delete;

    // Reads the error history ("errors.log") into the program's error log.
    void LoadErrorLog() override;
    // Reads "EncHist.his" into the installed encoder history.
    void LoadEncoderHistory() override;
    // A new position volume store, loaded and installed for the keys.
    void RecreatePositionVolumeStore() override;
    void DeletePositionVolumeStore() override;
    // Every assignable channel key follows the position's assignments.
    void RefreshAssignableChannels() override;

    // The telephone line controller when the screens are ready: which lines
    // have a Phone Cell key here, then its own set-up.
    void MarkLinesShownHere() override;
    void InitHandler() override;
    void ReinitHandler() override;
    // The ALI controller pair from the settings, announced to the QTI cards
    // and the other positions.
    void ResolveAliControllers() override;
    void BroadcastAliControllers() override;

    // What the telephone line controller reports: the line events through
    // the control socket, the ring tone through the tone generator.
    void SendLineState(std::string_view line, int value) override;
    void SendLineAnswered(uint16_t position, std::string_view line) override;
    void SendRingingStopped(std::string_view line) override;
    void SendCallInfo(std::string_view data) override;
    void SendCallDetails(std::string_view text, std::string_view firstAni, std::string_view secondAni,
                         std::string_view line) override;
    // The call record goes out through the controller's own server send.
    void SendCallDataToServer(CPhoneLine& line) override;
    // The profile's "servermountroot" of section "intrecorder".
    std::filesystem::path GetRecordingMountRoot() override;
    // The main frame's server link: the line states and the operator go
    // through it (not owned; null removes it).
    void SetServerLink(CServerLinkHandlers* link) { m_serverLink = link; }
    CNetworkManagerDlg* GetNetworkLink() override;
    void SendLineStatusToServer(CPhoneLine& line) override;
    std::string GetOperatorName() override;
    CToneGenerator* GetToneGenerator() override { return m_pToneGenerator; }
    // The own position's default ring volume as a tone volume; 0 without
    // an own position card.
    int GetRingLevel() override;
    // The position's ring tone generator (not owned; null removes it).
    void SetToneGenerator(CToneGenerator* tones) { m_pToneGenerator = tones; }

    // What the telephone keys ask of the program: a number that waits for
    // the dialer (1047) holds the background diagnostics' audio bus test,
    // which answers "OK To Dial" once the bus is free; the end of a local
    // dial (1048) releases it. Without the diagnostics thread the answer is
    // posted at once. The microphone mute goes to the local control socket.
    void PostDiagnosticsMessage(uint32_t message) override;
    // The screens are ready: the background diagnostics resume supervision
    // (thread message 1040).
    void ResumeSupervision() override;
    // The link to the diagnostics thread (not owned; null removes it).
    void SetDiagnostics(CBkGndDiagLink* link) { m_diagnostics = link; }
    void SendMicMuteState(int muted) override;

    CStartUpServices Services();

    // The local control socket, which also takes the socket's notifications.
    CUdpControlService& ControlSocket() { return m_controlSocket; }

    // Lets the start-up find the own position's card settings as the key
    // handlers do (in Demo Mode without one, the first PIC of the card
    // table is taken as the own position).
    static void Configure(CPositionStartUp& startUp);
    static const CPicInfo* OwnPositionPic();

private:
    CUdpControlService m_controlSocket;
    // The speaker keys' parts for the other key families, installed while
    // the program runs.
    CAudioKeyHost m_audioParts;
    // The paging encoder's parts, chained to the speaker keys'.
    CPagingKeyHost m_pagingParts;
    // The telephone line controller's parts, chained to the paging encoder's.
    CPhoneLineKeyHost m_phoneParts;
    // The phone patch for the channel operations, installed while it lives.
    CPhoneKeysPatchHost m_phonePatch;
    CBkGndDiagLink* m_diagnostics = nullptr;
    CServerLinkHandlers* m_serverLink = nullptr;  // not owned
    CToneGenerator* m_pToneGenerator = nullptr;   // not owned
    std::unique_ptr<CPosVolStore> m_posVolStore;
};
