/*
 * Routes each notification id through the route table to an action, which gets the main frame's
 * handlers, the registered hosts and the targets as references. It also keeps the input alarm
 * count that drives one shared timer, and posts the exit command for actions that need it.
 */
#include "runtime/core/app/CNotificationDispatcher.h"

#include "model/NotificationIds.h"
#include "model/RuntimeServices.h"
#include "runtime/core/app/CDispatchFrameHost.h"
#include "runtime/core/app/NotificationRoutes.h"

CNotificationDispatcher::CNotificationDispatcher(CDispatchFrameHost& handlers, CNotificationHost* self)
    : m_handlers(handlers), m_self(self) {}

void CNotificationDispatcher::SetTargets(CDispatchTargetHost* targets) {
    m_targets = targets;
}

CDispatchTargetHost& CNotificationDispatcher::Targets() {
    return m_targets != nullptr ? *m_targets : m_noTargets;
}

bool CNotificationDispatcher::OnCommand(const CNotification& notification) {
    const uint32_t id = notification.Id();
    // Tested before the lookup, so no action runs after shut-down; true for the dropped range also
    // keeps those ids from the caller's own routing.
    if (m_shutDown) {
        return id >= NotifyId::kFirstDroppedAtShutdown && id <= NotifyId::kLastDroppedAtShutdown;
    }
    const SNotificationRoute* route = FindNotificationRoute(id);
    if (route == nullptr || route->route == ENotifyRoute::NotHandled) {
        return false;
    }
    // A row without an action still counts as handled.
    if (route->action != nullptr) {
        route->action(SNotificationCall{notification, *route, m_handlers,
                                        m_hosts.Get<CChannelStatusNotifyHost>(),
                                        m_hosts.Get<CPhoneNotifyHost>(), m_hosts.Get<CServerLinkNotifyHost>(),
                                        m_hosts.Get<CLoginNotifyHost>(), m_hosts.Get<CRecorderNotifyHost>(),
                                        m_hosts.Get<CAlarmBellNotifyHost>(), Targets(), *this});
    }
    return true;
}

void CNotificationDispatcher::PostExit() {
    CNotificationHost* self = m_self != nullptr ? m_self : TheNotificationHost();
    if (self != nullptr) {
        self->PostNotification(NotifyId::Exit, 0);
    } else {
        // With no sink to queue the command, the exit handler runs inside this call.
        m_handlers.OnExit();
    }
}

void CNotificationDispatcher::StartInputAlarm() {
    ++m_inputAlarmCount;
    if (!m_inputAlarmTimerRunning) {
        m_handlers.StartInputAlarmTimer();
        m_inputAlarmTimerRunning = true;
    }
}

void CNotificationDispatcher::StopInputAlarm() {
    // Keeps a surplus stop from making the count negative. Two starts and one stop leave 1 and the
    // timer running; the second stop reaches 0 and ends it.
    if (m_inputAlarmCount > 0) {
        --m_inputAlarmCount;
    }
    if (m_inputAlarmCount == 0) {
        m_handlers.StopInputAlarmTimer();
        m_inputAlarmTimerRunning = false;
    }
}
