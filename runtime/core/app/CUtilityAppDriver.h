#pragma once

#include <QDBusConnection>
#include <QString>

// The caller's side of an outside utility program's automation object. The
// utility is found on the bus by its program id (for example
// "Tallimo.Application"), which gives its bus name, interface and object path
// (see AutomationObjectPath). Its dispatch ids are methods without arguments or result:
//   1 "Start"   bring the utility up,
//   2 "Close"   close it (statistics, abandoned-call and diagnostics utilities),
//   3 "Quit"    close it (the search utility).
class CUtilityAppDriver {
public:
    static constexpr int kStart = 1;
    static constexpr int kClose = 2;
    static constexpr int kQuit = 3;

    explicit CUtilityAppDriver(QDBusConnection bus);

    // Connects to the utility with this program id: true when the bus holds
    // it, running or ready to be started by the bus. On failure the driver
    // stays unconnected.
    bool CreateDispatch(const QString& progId);
    bool IsConnected() const { return !m_progId.isEmpty(); }
    void ReleaseDispatch() { m_progId.clear(); }

    // Invokes a dispatch id as a method without arguments or result. The call
    // does not wait for the utility's answer, so a hung utility never stalls
    // the caller. False when unconnected, the id is not 1 to 3 or the bus
    // refused the message.
    bool InvokeMethod(int dispatchId);
    bool Start() { return InvokeMethod(kStart); }

    // The method name of a dispatch id, or empty for an unknown id.
    static QString MethodName(int dispatchId);

private:
    QDBusConnection m_bus;
    QString m_progId;
};
