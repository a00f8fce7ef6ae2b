#include "runtime/core/recorder/CPlaybackIf.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <string>
#include <vector>

#include "runtime/core/app/AutomationPath.h"
#include "runtime/core/app/CAutomationObjects.h"
#include "runtime/core/recorder/CLoggingPlaybackHost.h"
#include "tests/support/CLogCapture.h"
#include "tests/support/CRecordingServices.h"
#include "tests/support/CSoundPathPackets.h"
#include "tests/support/WaitFor.h"

namespace {

const std::string kPathOn = CSoundPathPackets::kOn;
const std::string kPathOff = CSoundPathPackets::kOff;

// The position as the switch sees it: a recorder that may be playing a
// recording back (or an alert sound holding the output), and the flag.
class CPlaybackIfPosition : public CLoggingPlaybackHost {
public:
    bool busy = false;
    bool logging = false;
    bool CanSwitchLoggingPlayback() const override { return !busy; }
    void SetLoggingPlayback(bool on) override { logging = on; }
    bool IsLoggingPlayback() const override { return logging; }
};

// The position program with the switch on the bus.
class CPlaybackIfProgram {
public:
    CPlaybackIfProgram() : m_objects(m_sink), m_playbackIf(position, packets) {
        m_objects.Add(QString::fromLatin1(CPlaybackIf::kProgId), m_playbackIf);
    }
    bool Register() { return m_objects.RegisterAll(); }

    CPlaybackIfPosition position;
    CSoundPathPackets packets;

private:
    CRecordingServices m_sink;
    CAutomationObjects m_objects;
    CPlaybackIf m_playbackIf;
};

// An outside logging recorder's call: the int32 result, or -1 when the call
// failed.
int CallPlaybackIf(QDBusConnection client, const char* method) {
    const QString progId = QString::fromLatin1(CPlaybackIf::kProgId);
    QDBusPendingCall call = client.asyncCall(QDBusMessage::createMethodCall(
        progId, AutomationObjectPath(progId), progId, QString::fromLatin1(method)));
    WaitFor([&] {
        QCoreApplication::processEvents();
        return call.isFinished();
    });
    const QDBusMessage reply = call.reply();
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().size() != 1) {
        return -1;
    }
    return reply.arguments().at(0).toInt();
}

}  // namespace

// Start switches the path on (65/1 to the local interface card) and answers
// 1; while the position plays a recording back or a sound it answers 0 and
// changes nothing. Stop answers 0 whether it switched the path off (65/0)
// or was refused (nothing sent).
TEST(AutomationBus, LoggingPlaybackSwitchesThePathAndAnswersAsTheMethodsSay) {
    CPlaybackIfProgram program;
    ASSERT_TRUE(program.Register());
    QDBusConnection client = QDBusConnection::connectToBus(QDBusConnection::SessionBus, "logging-recorder");

    program.position.busy = true;
    EXPECT_EQ(CallPlaybackIf(client, "StartLoggingPlayback"), 0);
    EXPECT_FALSE(program.position.logging);
    EXPECT_TRUE(program.packets.sent.empty());

    program.position.busy = false;
    EXPECT_EQ(CallPlaybackIf(client, "StartLoggingPlayback"), 1);
    EXPECT_TRUE(program.position.logging);
    EXPECT_EQ(program.packets.sent, std::vector<std::string>{kPathOn});

    program.position.busy = true;
    EXPECT_EQ(CallPlaybackIf(client, "StopLoggingPlayback"), 0);
    EXPECT_TRUE(program.position.logging);
    EXPECT_EQ(program.packets.sent.size(), 1U);

    program.position.busy = false;
    EXPECT_EQ(CallPlaybackIf(client, "StopLoggingPlayback"), 0);
    EXPECT_FALSE(program.position.logging);
    EXPECT_EQ(program.packets.sent, (std::vector<std::string>{kPathOn, kPathOff}));
    QDBusConnection::disconnectFromBus("logging-recorder");
}

// A logging recorder that dies during its playback would leave the
// position's alert sounds silent for good: when it leaves the bus the path
// is switched off for it, once. One that stopped properly and then left
// changes nothing more.
TEST(AutomationBus, ALoggingRecorderLeavingTheBusSwitchesThePathOff) {
    CPlaybackIfProgram program;
    ASSERT_TRUE(program.Register());
    CLogCapture log;
    {
        QDBusConnection client = QDBusConnection::connectToBus(QDBusConnection::SessionBus, "dying-recorder");
        ASSERT_EQ(CallPlaybackIf(client, "StartLoggingPlayback"), 1);
    }
    QDBusConnection::disconnectFromBus("dying-recorder");
    EXPECT_TRUE(WaitFor([&] {
        QCoreApplication::processEvents();
        return !program.position.logging;
    }));
    EXPECT_EQ(program.packets.sent, (std::vector<std::string>{kPathOn, kPathOff}));
    const std::vector<std::string> lines = log.Take();
    ASSERT_EQ(lines.size(), 1U);
    EXPECT_NE(lines[0].find("left the bus"), std::string::npos) << lines[0];

    {
        QDBusConnection client = QDBusConnection::connectToBus(QDBusConnection::SessionBus, "tidy-recorder");
        ASSERT_EQ(CallPlaybackIf(client, "StartLoggingPlayback"), 1);
        ASSERT_EQ(CallPlaybackIf(client, "StopLoggingPlayback"), 0);
    }
    QDBusConnection::disconnectFromBus("tidy-recorder");
    for (int i = 0; i < 20; ++i) {
        QCoreApplication::processEvents();
    }
    EXPECT_EQ(program.packets.sent, (std::vector<std::string>{kPathOn, kPathOff, kPathOn, kPathOff}));
}
