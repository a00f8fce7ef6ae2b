#pragma once

#include <memory>

class CErrorReportHost;
class CKelvoNTApp;
class CKeyHandlerHost;
class CMainFrameHost;
class CNotificationHost;
class CPacketSender;
class CPositionRuntime;

// What a program gives the running position when it makes it: the services
// it fills. A null field installs nothing.
struct CPositionRuntimeOptions {
    CErrorReportHost* errorReports = nullptr;
    CNotificationHost* notifications = nullptr;
    CKeyHandlerHost* keyHandlers = nullptr;
    // The application object keeps the pending modal mode.
    CKelvoNTApp* pendingModeKeeper = nullptr;
    // Where the card packets go; null: the transmit queues.
    CPacketSender* packetSender = nullptr;
};

// The services a main frame fills, installed once the frame exists and
// removed before it goes.
struct CPositionFrameServices {
    CErrorReportHost* errorReports = nullptr;
    CNotificationHost* notifications = nullptr;
    CMainFrameHost* mainFrame = nullptr;
};

// The position runtime as one program holds it: MakePositionRuntime installs
// the options' services in the running position; when it goes it removes,
// in reverse, every service it installed. Every
// call here (and the making and going) only while no worker thread runs:
// workers read the installed services without waiting. Main thread only.
class CProgramRuntime {
public:
    explicit CProgramRuntime(const CPositionRuntimeOptions& options);
    ~CProgramRuntime();
    CProgramRuntime(const CProgramRuntime&) = delete;
    CProgramRuntime& operator=(const CProgramRuntime&) = delete;

    CPositionRuntime& Runtime();
    // Installs the frame's services (the options' error and notification
    // services give way to them).
    void AttachFrame(const CPositionFrameServices& frame);
    // Removes the frame's services: the main frame host, then the
    // notification and error services the frame gave.
    void DetachFrame();
    // Changes where notifications are posted (a rig that puts a sink of its
    // own in front of the keys).
    void SetNotifications(CNotificationHost* notifications);

private:
    CPositionRuntimeOptions m_options;
    bool m_frameAttached = false;
};

// Makes the program's position runtime (kelvont and the test rigs alike).
std::unique_ptr<CProgramRuntime> MakePositionRuntime(const CPositionRuntimeOptions& options);
