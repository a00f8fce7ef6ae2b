/*
 * Exercises the program's D-Bus automation in both directions. Incoming calls travel from a
 * separate client connection to the registered objects and end as notifications in a recording
 * sink; outgoing calls go from the utility drivers to a fake utility that notes each method. Both
 * ends live on one thread, so the tests have to run the event loop while they wait. The
 * AutomationBus tests need a session bus and the AutomationNoBus test needs there to be none, so
 * the two groups cannot pass in the same environment.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusPendingCall>
#include <QDBusPendingCallWatcher>
#include <QObject>
#include <QStringList>
#include <functional>
#include <string>
#include <vector>

#include "runtime/core/app/AutomationPath.h"
#include "runtime/core/app/CAutomationObjects.h"
#include "runtime/core/app/CDisplayIf.h"
#include "runtime/core/app/CE911Utilities.h"
#include "runtime/core/app/CUtilityAppDriver.h"
#include "tests/support/CLogCapture.h"
#include "tests/support/CRecordingServices.h"
#include "tests/support/WaitFor.h"

namespace {

// Waits for the condition while running the event loop, through which the
// bus delivers calls and answers.
bool WaitWithEvents(const std::function<bool()>& condition) {
    // Events are processed before each check, because a plain wait would block the very thread
    // that has to deliver what the condition waits for.
    return WaitFor([&] {
        QCoreApplication::processEvents();
        return condition();
    });
}

// A second client on the same bus, as an outside program would be.
QDBusConnection ClientConnection(const QString& name) {
    // Qt hands back the existing connection if the name is already in use, so each client takes a
    // name of its own and is disconnected by that name when its test ends.
    return QDBusConnection::connectToBus(QDBusConnection::SessionBus, name);
}

// The call is asynchronous because the object that answers it lives on this same thread. The
// program id serves as both service and interface name, and the object path is derived from it. If
// the wait gives up, the reply is an invalid message, which is neither of the types the tests
// expect.
QDBusMessage CallRefreshPopUps(QDBusConnection client) {
    const QString progId = QStringLiteral("KelvoNT.DisplayIf");
    QDBusPendingCall call = client.asyncCall(QDBusMessage::createMethodCall(
        progId, AutomationObjectPath(progId), progId, QStringLiteral("RefreshPopUps")));
    WaitWithEvents([&] { return call.isFinished(); });
    return call.reply();
}

}  // namespace

// An outside utility's automation object, recording the methods called.
class CFakeUtility : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "Tallimo.Application")

public:
    // Kept in order of arrival with repeats, so a test sees both the sequence and a second Start.
    QStringList calls;

public Q_SLOTS:
    void Start() { calls << QStringLiteral("Start"); }
    void Close() { calls << QStringLiteral("Close"); }
    void Quit() { calls << QStringLiteral("Quit"); }
};

TEST(AutomationBus, RefreshPopUpsFromAnotherProgramPostsTheNotification) {
    CRecordingServices sink;
    CLogCapture log;
    CAutomationObjects objects(sink);
    ASSERT_TRUE(objects.RegisterAll());
    EXPECT_TRUE(log.Take().empty());

    QDBusConnection client = ClientConnection(QStringLiteral("refresh-client"));
    const QDBusMessage reply = CallRefreshPopUps(client);
    EXPECT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
    // The value after the colon is 0. The reply is already in, so the sink is read without another
    // wait.
    EXPECT_EQ(sink.Calls(), (std::vector<std::string>{"P32879:0"}));

    // A second position program on the same bus cannot take the name: it
    // logs and runs on, and calls still reach the first program.
    CRecordingServices secondSink;
    // A bus name belongs to a connection, so the rival needs its own; over the shared session
    // connection it would not compete with the first owner.
    QDBusConnection secondBus = ClientConnection(QStringLiteral("second-program"));
    CAutomationObjects second(secondSink);
    EXPECT_FALSE(second.RegisterAll(secondBus));
    const std::vector<std::string> lines = log.Take();
    ASSERT_EQ(lines.size(), 1U);
    EXPECT_NE(lines[0].find("KelvoNT.DisplayIf"), std::string::npos) << lines[0];
    QDBusConnection::disconnectFromBus(QStringLiteral("second-program"));
    QDBusConnection::disconnectFromBus(QStringLiteral("refresh-client"));
}

TEST(AutomationBus, NameIsFreedWhenTheObjectsGo) {
    CRecordingServices sink;
    {
        // The inner scope destroys the objects before the client calls, so the call finds no owner
        // for the name and gets an error reply.
        CAutomationObjects objects(sink);
        ASSERT_TRUE(objects.RegisterAll());
    }
    QDBusConnection client = ClientConnection(QStringLiteral("late-client"));
    const QDBusMessage reply = CallRefreshPopUps(client);
    EXPECT_EQ(reply.type(), QDBusMessage::ErrorMessage);
    EXPECT_TRUE(sink.Calls().empty());
    // Registering once more shows that nothing was left behind in this process to block it.
    CAutomationObjects again(sink);
    EXPECT_TRUE(again.RegisterAll());
    QDBusConnection::disconnectFromBus(QStringLiteral("late-client"));
}

TEST(AutomationBus, UtilityDriverInvokesDispatchIdsAsMethods) {
    const QString progId = QStringLiteral("Tallimo.Application");
    // The utility is served on its own connection while the driver uses the session connection, so
    // the calls really cross the bus.
    QDBusConnection utilityBus = ClientConnection(QStringLiteral("utility"));
    CFakeUtility utility;
    ASSERT_TRUE(utilityBus.registerService(progId));
    ASSERT_TRUE(
        utilityBus.registerObject(AutomationObjectPath(progId), &utility, QDBusConnection::ExportAllSlots));

    CUtilityAppDriver driver(QDBusConnection::sessionBus());
    EXPECT_FALSE(driver.Start());  // not connected yet
    ASSERT_TRUE(driver.CreateDispatch(progId));
    EXPECT_TRUE(driver.Start());
    EXPECT_TRUE(driver.InvokeMethod(CUtilityAppDriver::kClose));
    EXPECT_TRUE(driver.InvokeMethod(CUtilityAppDriver::kQuit));
    // 0 and 4 belong to no method and are refused even though the driver is connected.
    EXPECT_FALSE(driver.InvokeMethod(0));
    EXPECT_FALSE(driver.InvokeMethod(4));
    // The utility's slots run on this thread, so they need the event loop to turn before their
    // calls can be counted.
    EXPECT_TRUE(WaitWithEvents([&] { return utility.calls.size() == 3; }));
    EXPECT_EQ(utility.calls, (QStringList{"Start", "Close", "Quit"}));

    // A utility that is not installed: the driver stays unconnected.
    CUtilityAppDriver missing(QDBusConnection::sessionBus());
    EXPECT_FALSE(missing.CreateDispatch(QStringLiteral("Quesmira.Application")));
    EXPECT_FALSE(missing.IsConnected());
    EXPECT_FALSE(missing.Start());
    // Dropping the connection releases Tallimo.Application, which the next test registers again.
    QDBusConnection::disconnectFromBus(QStringLiteral("utility"));
}

TEST(AutomationBus, E911UtilitiesStartEachTimeOrSayTheyAreNotInstalled) {
    const QString progId = QStringLiteral("Tallimo.Application");
    QDBusConnection utilityBus = ClientConnection(QStringLiteral("e911-utility"));
    CFakeUtility utility;
    ASSERT_TRUE(utilityBus.registerService(progId));
    ASSERT_TRUE(
        utilityBus.registerObject(AutomationObjectPath(progId), &utility, QDBusConnection::ExportAllSlots));

    CE911Utilities utilities(QDBusConnection::sessionBus());
    EXPECT_EQ(utilities.Start(0), 0);
    // Being connected already does not make the second start a no-op: the utility receives Start
    // again.
    EXPECT_EQ(utilities.Start(0), 0);
    EXPECT_TRUE(utilities.IsConnected(0));
    EXPECT_TRUE(WaitWithEvents([&] { return utility.calls.size() == 2; }));
    EXPECT_EQ(utility.calls, (QStringList{"Start", "Start"}));

    // The others are not installed: each start says so again.
    for (const int n : {1, 2, 3, 1}) {
        // The result depends on the utility: 1 gives 1657, 2 gives 1658 and 3 gives 1659. The
        // repeated 1 gives 1657 again, so an earlier failure does not silence a later one.
        EXPECT_EQ(utilities.Start(n), 1656 + n);
        EXPECT_FALSE(utilities.IsConnected(n));
    }
    // Numbers outside 0 to 3 also return 0, the same as a successful start, so 0 alone does not
    // prove that a utility was started.
    EXPECT_EQ(utilities.Start(4), 0);
    EXPECT_EQ(utilities.Start(-1), 0);
    EXPECT_EQ(CE911Utilities::ProgId(3), QStringLiteral("Vitrune.Application"));
    QDBusConnection::disconnectFromBus(QStringLiteral("e911-utility"));
}

TEST(AutomationNoBus, RegistrationLogsOnceAndTheProgramRunsOn) {
    CRecordingServices sink;
    CLogCapture log;
    CAutomationObjects objects(sink);
    EXPECT_FALSE(objects.RegisterAll());
    const std::vector<std::string> lines = log.Take();
    ASSERT_EQ(lines.size(), 1U);
    EXPECT_EQ(lines[0].rfind("No D-Bus session bus", 0), 0U) << lines[0];

    // The object still works in-process, and a utility cannot be reached.
    objects.DisplayIf().RefreshPopUps();
    // The direct call posts the same notification as one that comes over the bus.
    EXPECT_EQ(sink.Calls(), (std::vector<std::string>{"P32879:0"}));
    CUtilityAppDriver driver(QDBusConnection::sessionBus());
    EXPECT_FALSE(driver.CreateDispatch(QStringLiteral("Tallimo.Application")));
    EXPECT_FALSE(driver.Start());
    // Take emptied the log above, so this covers the driver alone: failing to reach a utility adds
    // no line of its own.
    EXPECT_TRUE(log.Take().empty());
}

#include "AutomationTest.moc"
