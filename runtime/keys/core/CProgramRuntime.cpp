/*
 * Installs the services a program supplies into the one running position and takes them out again
 * when the object goes. m_options doubles as the record of what is still to be removed: attaching
 * a frame or changing the notification host updates it, and detaching clears the fields it has
 * dealt with. The services themselves are not owned and must outlive their installation.
 */
#include "runtime/keys/core/CProgramRuntime.h"

#include "model/RuntimeServices.h"
#include "runtime/core/app/CPositionRuntime.h"
#include "runtime/core/cards/CKeyHandlerHost.h"
#include "runtime/keys/core/CMainFrameHost.h"
#include "runtime/keys/core/PendingModeFunction.h"

CProgramRuntime::CProgramRuntime(const CPositionRuntimeOptions& options) : m_options(options) {
    if (m_options.errorReports != nullptr) {
        InstallErrorReportHost(m_options.errorReports);
    }
    if (m_options.notifications != nullptr) {
        InstallNotificationHost(m_options.notifications);
    }
    if (m_options.keyHandlers != nullptr) {
        Runtime().Service<CKeyHandlerHost>().Install(m_options.keyHandlers);
    }
    if (m_options.pendingModeKeeper != nullptr) {
        InstallPendingModeKeeper(m_options.pendingModeKeeper);
    }
    if (m_options.packetSender != nullptr) {
        Runtime().SetPacketSender(m_options.packetSender);
    }
}

// Undoes the constructor in reverse order. The frame goes first; DetachFrame nulls the
// notification and error fields, so the tests below skip those two when a frame was attached.
CProgramRuntime::~CProgramRuntime() {
    DetachFrame();
    if (m_options.packetSender != nullptr) {
        Runtime().SetPacketSender(nullptr);
    }
    if (m_options.pendingModeKeeper != nullptr) {
        InstallPendingModeKeeper(nullptr);
    }
    if (m_options.keyHandlers != nullptr) {
        Runtime().Service<CKeyHandlerHost>().Install(nullptr);
    }
    if (m_options.notifications != nullptr) {
        InstallNotificationHost(nullptr);
    }
    if (m_options.errorReports != nullptr) {
        InstallErrorReportHost(nullptr);
    }
}

CPositionRuntime& CProgramRuntime::Runtime() {
    return ThePositionRuntime();
}

// A null error or notification service leaves the one already installed in place. The main frame
// host is installed even when null, which removes an earlier one.
void CProgramRuntime::AttachFrame(const CPositionFrameServices& frame) {
    m_frameAttached = true;
    if (frame.errorReports != nullptr) {
        m_options.errorReports = frame.errorReports;
        InstallErrorReportHost(frame.errorReports);
    }
    if (frame.notifications != nullptr) {
        m_options.notifications = frame.notifications;
        InstallNotificationHost(frame.notifications);
    }
    InstallMainFrameHost(frame.mainFrame);
}

// Does nothing without an attached frame, so calling it by hand and then again through the
// destructor is harmless.
void CProgramRuntime::DetachFrame() {
    if (!m_frameAttached) {
        return;
    }
    m_frameAttached = false;
    InstallMainFrameHost(nullptr);
    InstallNotificationHost(nullptr);
    InstallErrorReportHost(nullptr);
    m_options.notifications = nullptr;
    m_options.errorReports = nullptr;
}

// Recording the host makes the destructor remove it later; passing null removes it now and leaves
// the destructor nothing to do for it.
void CProgramRuntime::SetNotifications(CNotificationHost* notifications) {
    m_options.notifications = notifications;
    InstallNotificationHost(notifications);
}

std::unique_ptr<CProgramRuntime> MakePositionRuntime(const CPositionRuntimeOptions& options) {
    return std::make_unique<CProgramRuntime>(options);
}
