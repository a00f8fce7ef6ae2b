#pragma once

#include "runtime/core/app/CPositionStartUp.h"
#include "runtime/core/app/StartUpServices.h"
#include "runtime/keys/udp/CUdpControlService.h"

class CPicInfo;

// The parts of the position program that its start-up calls, as far as
// they are built: the error log's store, the key refresh of the
// assignable channel keys and the local control socket. The parts later stages build are
// added here as they come; until then they stay null in Services().
class CPositionStartUpParts : public CStartUpStores, public CStartUpKeyRefresh {
public:
    // Reads the error history ("errors.log") into the program's error log.
    void LoadErrorLog() override;
    // Every assignable channel key follows the position's assignments.
    void RefreshAssignableChannels() override;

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
};
