#include "runtime/core/app/CNotificationDispatcher.h"

#include "model/NotificationIds.h"
#include "model/RuntimeServices.h"
#include "runtime/core/app/CMainFrameHandlers.h"
#include "runtime/core/app/CNotificationTargets.h"

CNotificationDispatcher::CNotificationDispatcher(CMainFrameHandlers& handlers, CNotificationSink* self)
    : m_handlers(handlers), m_self(self) {}

void CNotificationDispatcher::SetTargets(CNotificationTargets* targets) {
    m_targets = targets;
}

CNotificationTargets& CNotificationDispatcher::Targets() {
    static CNotificationTargets none;
    return m_targets != nullptr ? *m_targets : none;
}

bool CNotificationDispatcher::OnCommand(const CNotification& notification) {
    const uint32_t id = notification.Id();
    if (m_shutDown) {
        return id >= NotifyId::kFirstDroppedAtShutdown && id <= NotifyId::kLastDroppedAtShutdown;
    }
    return Dispatch(notification);
}

bool CNotificationDispatcher::Dispatch(const CNotification& /*notification*/) {
    return false;
}
