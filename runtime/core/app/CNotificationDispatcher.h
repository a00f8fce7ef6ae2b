#pragma once

#include <cstdint>
#include <type_traits>

#include "runtime/core/app/CAlarmBellNotifyHost.h"
#include "runtime/core/app/CChannelStatusNotifyHost.h"
#include "runtime/core/app/CDispatchTargetHost.h"
#include "runtime/core/app/CLoginNotifyHost.h"
#include "runtime/core/app/CNotifyHostSet.h"
#include "runtime/core/app/CPhoneNotifyHost.h"
#include "runtime/core/app/CRecorderNotifyHost.h"
#include "runtime/core/app/CServerLinkNotifyHost.h"
#include "runtime/core/status/CNotification.h"

class CDispatchFrameHost;
class CDispatchTargetHost;
class CNotificationHost;

// The main frame's command handling of internal notifications: looks each
// id up in the route table (NotificationRoutes.h) and runs its row's
// action, which decodes the parameter and hands it to the key handlers (by
// function type or by card and channel resource), to the main frame's
// handlers or to the other callees. Main thread only; worker threads reach
// it through CNotificationPoster.
//
// Once the shut-down flag is set (never cleared), ids 32796 to 33000 are
// dropped and every other id is passed on unhandled, so that the caller's
// own routing (menus, views) still sees it.
class CNotificationDispatcher {
public:
    // The handlers outlive the dispatcher. Self-posted commands (the exit
    // after a lost CAM) go to the sink, or to the installed notification
    // sink when none is given.
    explicit CNotificationDispatcher(CDispatchFrameHost& handlers, CNotificationHost* self = nullptr);

    // Handles a notification; true when it was handled (or dropped during
    // shut-down), false when the caller's own routing should see it.
    bool OnCommand(const CNotification& notification);
    bool OnCommand(uint32_t id, intptr_t param) { return OnCommand(CNotification(id, param)); }

    // Set by the exit, program-mode and restart paths.
    void SetShutDown() { m_shutDown = true; }
    bool IsShutDown() const { return m_shutDown; }

    // The installed callees outside the key handlers and the main frame;
    // null (the default) makes their calls do nothing.
    void SetTargets(CDispatchTargetHost* targets);
    // The installed callees, or callees that do nothing while none are.
    CDispatchTargetHost& Targets();
    // The handlers of a key family or service that the route table calls
    // by their interface (CChannelStatusNotifyHost, CPhoneNotifyHost,
    // CServerLinkNotifyHost, CLoginNotifyHost, CRecorderNotifyHost,
    // CAlarmBellNotifyHost), in
    // place of the main frame. Whoever builds the handlers registers them
    // once they are built and unregisters them before they go; both on the
    // main thread, as the dispatch itself. While no handlers are registered
    // for an interface, the ids routed to it are still handled and do
    // nothing.
    template <class Host>
    void Register(std::type_identity_t<Host>* handlers) {
        m_hosts.Register<Host>(handlers);
    }
    template <class Host>
    void Unregister(const std::type_identity_t<Host>* handlers) {
        m_hosts.Unregister<Host>(handlers);
    }

    // Number of active input alarms, and whether timer 4 runs for them.
    int InputAlarmCount() const { return m_inputAlarmCount; }
    bool IsInputAlarmTimerRunning() const { return m_inputAlarmTimerRunning; }

    // The dispatcher's own work for the route table's actions: the exit
    // after a lost CAM goes to the self sink (else the exit handler runs at
    // once); an input alarm comes (the first starts timer 4) or goes (the
    // last stops it).
    void PostExit();
    void StartInputAlarm();
    void StopInputAlarm();

private:
    CDispatchFrameHost& m_handlers;
    CNotificationHost* m_self;
    CDispatchTargetHost* m_targets = nullptr;
    // What a call goes to while nothing is installed: nothing is done.
    CDispatchTargetHost m_noTargets;
    CNotifyHostSet<CChannelStatusNotifyHost, CPhoneNotifyHost, CServerLinkNotifyHost, CLoginNotifyHost,
                   CRecorderNotifyHost, CAlarmBellNotifyHost>
        m_hosts;
    bool m_shutDown = false;
    int m_inputAlarmCount = 0;
    bool m_inputAlarmTimerRunning = false;
};
