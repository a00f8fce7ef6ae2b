#pragma once

#include <cstdint>

// What the notification dispatcher calls of the network server link's
// handlers: what the position reports to the server and what the link
// posts about itself. The server link registers its handlers with the
// dispatcher (CNotificationDispatcher::Register); until then each call does
// nothing. The parameter is handed on as posted. All calls come on the
// main thread.
class CServerLinkNotifyHost {
public:
    virtual ~CServerLinkNotifyHost() = default;

    // 32882: the line of the card sends its state to the server.
    virtual void SendLineStatusToServer(uint16_t /*lineKey*/) {}
    // 32896, 32898: the server link is down; 32897: it is up.
    virtual void OnServerLinkDown() {}
    virtual void OnServerLinkUp() {}
    // 32901: the next upload step; 32902: the copy failed.
    virtual void OnFileCopyComplete() {}
    virtual void OnFileCopyError() {}
    // 32904, 32905: the server's logging disk; position data to the server.
    virtual void OnLoggingDiskUpdate() {}
    virtual void OnSendPositionData() {}
    // 32930-32932: server error messages.
    virtual void OnAddServerError(intptr_t /*param*/) {}
    virtual void OnRemoveServerError(intptr_t /*param*/) {}
    virtual void OnRemoveAllCardErrors(intptr_t /*param*/) {}
    // 32933, 32934, 32936: programming data request, download complete,
    // this position became the temporary SCP.
    virtual void OnRequestProgData() {}
    virtual void OnNetworkDownloadComplete() {}
    virtual void OnBecameTscp() {}
    // 32938: an E911 test call.
    virtual void OnE911TestCall(intptr_t /*param*/) {}
};
