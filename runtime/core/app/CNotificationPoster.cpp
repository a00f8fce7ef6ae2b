/*
 * Carries notifications from any thread to the target's thread as Qt events. Post wraps the
 * notification in an event and queues it under a mutex; the target's event handler passes the
 * event to Deliver, which unwraps it and calls the dispatcher.
 */
#include "runtime/core/app/CNotificationPoster.h"

#include <QCoreApplication>
#include <QObject>
#include <memory>
#include <utility>

#include "runtime/core/app/CNotificationDispatcher.h"
#include "runtime/core/app/CPostedEventFence.h"

CNotificationEvent::CNotificationEvent(CNotification notification)
    : QEvent(EventType()), m_notification(std::move(notification)) {}

CNotificationEvent::~CNotificationEvent() {
    CPostedEventFence::Take();
}

QEvent::Type CNotificationEvent::EventType() {
    // A function-local static is initialized once even under concurrent calls, so all events share
    // one registered type.
    static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
}

CNotificationEvent* CNotificationEvent::From(QEvent* event) {
    CPostedEventFence::Take();
    // The type test is what makes the downcast below valid.
    if (event == nullptr || event->type() != EventType()) {
        return nullptr;
    }
    return static_cast<CNotificationEvent*>(event);
}

CNotificationPoster::CNotificationPoster(QObject& target) : m_target(&target) {
    // Registered here, on the constructing thread, so that the first posts
    // of many threads do not race for it.
    CNotificationEvent::EventType();
}

CNotificationPoster::~CNotificationPoster() {
    Detach();
}

void CNotificationPoster::PostNotification(uint32_t id, intptr_t param) {
    Post(CNotification(id, param));
}

void CNotificationPoster::PostNotificationWithPayload(uint32_t id, intptr_t param, std::any payload) {
    Post(CNotification(id, param, std::move(payload)));
}

void CNotificationPoster::Post(CNotification notification) {
    auto event = std::make_unique<CNotificationEvent>(std::move(notification));
    CPostedEventFence::Publish();
    // Held until the event is queued, so Detach cannot return between the null test and the post.
    std::lock_guard lock(m_mutex);
    // Returning here destroys the event, and its payload with it, through the unique_ptr.
    if (m_target == nullptr) {
        return;
    }
    // The queue takes the event over.
    QCoreApplication::postEvent(m_target, event.release());
}

void CNotificationPoster::Detach() {
    std::lock_guard lock(m_mutex);
    // Events queued earlier still reach the target while it lives; Qt removes them when it is
    // destroyed.
    m_target = nullptr;
}

bool CNotificationPoster::Deliver(QEvent* event, CNotificationDispatcher& dispatcher, bool* handled) {
    CNotificationEvent* notification = CNotificationEvent::From(event);
    // For other events the caller's handled flag stays untouched.
    if (notification == nullptr) {
        return false;
    }
    const bool result = dispatcher.OnCommand(notification->Notification());
    if (handled != nullptr) {
        *handled = result;
    }
    return true;
}
