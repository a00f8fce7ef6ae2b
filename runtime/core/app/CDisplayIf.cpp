/*
 * Turns a bus call into a posted notification and returns without waiting for the pop-ups to be
 * refreshed.
 */
#include "runtime/core/app/CDisplayIf.h"

#include "model/NotificationIds.h"
#include "model/RuntimeServices.h"

CDisplayIf::CDisplayIf(CNotificationHost& sink) : m_sink(sink) {}

void CDisplayIf::RefreshPopUps() {
    m_sink.PostNotification(NotifyId::RefreshPopUps, 0);
}
