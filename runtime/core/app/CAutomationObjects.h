#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QString>
#include <memory>
#include <vector>

class CDisplayIf;
class CNotificationHost;

// The position program's automation objects and their registration on the
// session bus, done once at start-up. Each object is published under its
// program id (see AutomationObjectPath). A program
// without a usable bus logs one line and runs on without them: the console
// must not refuse to start for want of outside clients.
class CAutomationObjects {
public:
    explicit CAutomationObjects(CNotificationHost& sink);
    ~CAutomationObjects();
    CAutomationObjects(const CAutomationObjects&) = delete;
    CAutomationObjects& operator=(const CAutomationObjects&) = delete;

    // Adds a further object (its slots are its methods) to be registered with
    // the others; the caller keeps it alive while this object lives.
    void Add(const QString& progId, QObject& object);

    // Registers every object on the bus (the session bus by default). True
    // when all are registered; else one line is logged and the objects that
    // did register stay so.
    bool RegisterAll();
    bool RegisterAll(QDBusConnection bus);

    CDisplayIf& DisplayIf() { return *m_displayIf; }

private:
    struct Entry {
        QString progId;
        QObject* object;
    };

    void Unregister();

    std::unique_ptr<CDisplayIf> m_displayIf;
    std::vector<Entry> m_entries;
    std::vector<QString> m_registered;
    QDBusConnection m_bus{QString()};
};
