#pragma once

#include <QEvent>
#include <cstdint>
#include <mutex>

#include "model/RuntimeServices.h"
#include "runtime/core/status/CNotification.h"

class QObject;
class CNotificationDispatcher;

// A notification travelling to the main thread as a Qt event. The event
// owns the notification and its payload, so a notification that is never
// handled (its target went away, or the queue was dropped) frees its data
// with the event.
class CNotificationEvent : public QEvent {
public:
    explicit CNotificationEvent(CNotification notification);
    ~CNotificationEvent() override;

    // The event type all notifications use (registered once).
    static QEvent::Type EventType();
    // The event as a notification event, or null when it is another event.
    static CNotificationEvent* From(QEvent* event);

    const CNotification& Notification() const { return m_notification; }

private:
    CNotification m_notification;
};

// The position program's notification sink: a post from any thread becomes
// a CNotificationEvent queued to the target object, which lives on the main
// thread and hands it to the dispatcher there (see Deliver). A post never
// waits for the main thread. After Detach posts are dropped (and their
// payloads freed); Detach waits for a post under way, so the target may be
// destroyed right after it. The owner removes the poster from the installed
// sink before the poster itself goes.
class CNotificationPoster : public CNotificationHost {
public:
    explicit CNotificationPoster(QObject& target);
    ~CNotificationPoster() override;
    CNotificationPoster(const CNotificationPoster&) = delete;
    CNotificationPoster& operator=(const CNotificationPoster&) = delete;

    // CNotificationHost: posts the id with its 32-bit or pointer-sized value.
    void PostNotification(uint32_t id, intptr_t param) override;
    void PostNotificationWithPayload(uint32_t id, intptr_t param, std::any payload) override;
    // Posts a notification with its payload (the ids that carry a record).
    void Post(CNotification notification);
    // Stops posting to the target.
    void Detach();

    // For the target's event handler: when the event is a notification,
    // hands it to the dispatcher and returns true with `handled` set to the
    // dispatcher's answer; false for any other event.
    static bool Deliver(QEvent* event, CNotificationDispatcher& dispatcher, bool* handled = nullptr);

private:
    std::mutex m_mutex;
    QObject* m_target;
};
