/*
 * Drives another program over D-Bus with calls that expect no result. CreateDispatch must succeed
 * first: it stores the program id, and a stored id is what counts as connected. InvokeMethod then
 * turns a dispatch id into a method name and sends it.
 */
#include "runtime/core/app/CUtilityAppDriver.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>

#include "runtime/core/app/AutomationPath.h"

CUtilityAppDriver::CUtilityAppDriver(QDBusConnection bus) : m_bus(std::move(bus)) {}

QString CUtilityAppDriver::MethodName(int dispatchId) {
    switch (dispatchId) {
        case kStart:
            return QStringLiteral("Start");
        case kClose:
            return QStringLiteral("Close");
        case kQuit:
            return QStringLiteral("Quit");
        default:
            return {};
    }
}

bool CUtilityAppDriver::CreateDispatch(const QString& progId) {
    // Cleared first, so a failed attempt also drops an earlier connection.
    m_progId.clear();
    QDBusConnectionInterface* busInterface = m_bus.isConnected() ? m_bus.interface() : nullptr;
    if (busInterface == nullptr || progId.isEmpty()) {
        return false;
    }
    // The list of startable services is asked for only when the utility is
    // not running already: each question is a round trip to the bus.
    const QDBusReply<bool> running = busInterface->isServiceRegistered(progId);
    // An invalid reply is treated as not running, and the startable services are asked next.
    if (!(running.isValid() && running.value())) {
        const QDBusReply<QStringList> activatable = busInterface->activatableServiceNames();
        if (!activatable.isValid() || !activatable.value().contains(progId)) {
            return false;
        }
    }
    m_progId = progId;
    return true;
}

bool CUtilityAppDriver::InvokeMethod(int dispatchId) {
    const QString method = MethodName(dispatchId);
    if (!IsConnected() || method.isEmpty()) {
        return false;
    }
    QDBusMessage call =
        QDBusMessage::createMethodCall(m_progId, AutomationObjectPath(m_progId), m_progId, method);
    // The utility may be only startable, not running, so the bus is allowed to start it for this
    // call.
    call.setAutoStartService(true);
    // True means that the message was queued, not that the utility acted on it.
    return m_bus.send(call);
}
