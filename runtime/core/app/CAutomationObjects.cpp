/*
 * Publishes a list of QObjects on D-Bus, each under its own service name and path. The constructor
 * enters the display object, further ones come through Add, and RegisterAll then claims the names
 * and exports the slots; an object added later waits for the next RegisterAll. The claimed names
 * and the connection are kept so that Unregister, run by the destructor and before each new
 * registration, can undo the work.
 */
#include "runtime/core/app/CAutomationObjects.h"

#include <QDBusConnectionInterface>
#include <QDBusError>

#include "platform/Log.h"
#include "runtime/core/app/AutomationPath.h"
#include "runtime/core/app/CDisplayIf.h"

CAutomationObjects::CAutomationObjects(CNotificationHost& sink)
    : m_displayIf(std::make_unique<CDisplayIf>(sink)) {
    Add(QString::fromLatin1(CDisplayIf::kProgId), *m_displayIf);
}

CAutomationObjects::~CAutomationObjects() {
    Unregister();
}

void CAutomationObjects::Add(const QString& progId, QObject& object) {
    m_entries.push_back({progId, &object});
}

bool CAutomationObjects::RegisterAll() {
    return RegisterAll(QDBusConnection::sessionBus());
}

bool CAutomationObjects::RegisterAll(QDBusConnection bus) {
    // Must come before m_bus is replaced, so the names are given back on the connection that
    // claimed them.
    Unregister();
    if (!bus.isConnected()) {
        const QString reason =
            bus.lastError().isValid() ? bus.lastError().message() : QStringLiteral("not connected");
        LogLine("No D-Bus session bus (" + reason.toStdString() +
                "); the automation objects are not available, the program runs on without them");
        return false;
    }
    m_bus = bus;
    QStringList failed;
    for (const Entry& entry : m_entries) {
        // One owner per name: a second position program on the same bus
        // leaves the first one's objects in place.
        const QDBusReply<QDBusConnectionInterface::RegisterServiceReply> owner =
            bus.interface()->registerService(entry.progId, QDBusConnectionInterface::DontQueueService,
                                             QDBusConnectionInterface::DontAllowReplacement);
        // An invalid reply means the call itself failed; a valid one can still say that the name
        // is taken. Either way the loop goes on with the next object.
        if (!owner.isValid() || owner.value() != QDBusConnectionInterface::ServiceRegistered) {
            failed << entry.progId;
            continue;
        }
        // Noted before the export, so a name whose object cannot be exported is still released
        // later.
        m_registered.push_back(entry.progId);
        if (!bus.registerObject(AutomationObjectPath(entry.progId), entry.object,
                                QDBusConnection::ExportAllSlots)) {
            failed << entry.progId;
        }
    }
    if (!failed.isEmpty()) {
        LogLine("Automation objects not registered on the session bus: " + failed.join(", ").toStdString() +
                "; the program runs on without them");
        return false;
    }
    return true;
}

void CAutomationObjects::Unregister() {
    if (!m_bus.isConnected()) {
        return;
    }
    for (const Entry& entry : m_entries) {
        m_bus.unregisterObject(AutomationObjectPath(entry.progId));
    }
    for (const QString& name : m_registered) {
        m_bus.unregisterService(name);
    }
    m_registered.clear();
}
