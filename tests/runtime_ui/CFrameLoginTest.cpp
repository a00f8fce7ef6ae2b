#include "runtime/ui/CFrameLogin.h"

#include <climits>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include "model/NotificationIds.h"
#include "model/cards/CPicInfo.h"
#include "model/sidefiles/COpPasswordEntry.h"
#include "model/sidefiles/COpPasswordList.h"
#include "platform/CArchive.h"
#include "platform/CMessageBox.h"
#include "platform/CScriptedMessageBoxHost.h"
#include "runtime/core/app/CPositionState.h"
#include "runtime/core/app/CScreenSaver.h"
#include "runtime/keys/frame/CServerLinkHandlers.h"
#include "runtime/keys/server/ServerDatagram.h"
#include "runtime/ui/COperatorLoginDlg.h"
#include "tests/netserver/CNetServerSim.h"
#include "tests/runtime_keys_server/CServerLinkTestFixture.h"
#include "tests/runtime_ui/DialogTestUtil.h"
#include "tests/support/CPositionRuntimeGuard.h"
#include "tests/support/CardTableTestUtil.h"

namespace {

std::string TextAt(const std::vector<uint8_t>& bytes, size_t at, size_t width) {
    std::string text(reinterpret_cast<const char*>(bytes.data() + at), width);
    return text.substr(0, text.find('\0'));
}

// The main frame's login at a position with operator login and network
// operations on ("POS1" at 0x15), its server link made at start-up and
// registered with the stand-in server; the password table holds "jsmith"
// (password "secret").
class FrameLoginTest : public CServerLinkTest {
protected:
    FrameLoginTest() {
        std::filesystem::create_directories(m_root / "GROUPS");
        COpPasswordList table;
        table.SetAt("jsmith", std::make_unique<COpPasswordEntry>("John Smith", "secret"));
        EXPECT_EQ(table.Save(), 1);
        CPicInfo* own = AddCardDefinition<CPicInfo>("POS1", 1, 5);
        own->m_podInfo.m_nEnableOperatorLogin = 1;
        own->m_podInfo.m_nEnableNetwork = 1;
        TheCardTable().BuildCardTable(&TheCardTable());
        ThePositionState().SetOwnAddress(0x15);
    }

    // The link as the start-up makes it, once the server answered its
    // registration.
    bool Register() {
        CServerLinkHandlers::SFiles files;
        files.serverPort = m_server.Port();
        files.localPort = 0;
        files.mountRoot = m_mountRoot;
        m_handlers = std::make_unique<CServerLinkHandlers>(m_host, &m_posts, files);
        CStartUpNetworkLink::Settings settings;
        settings.serverAddress = kLoopback;
        settings.positionName = "POS1";
        settings.ownAddress = 0x15;
        m_handlers->Create(settings);
        return m_server.IsBound() && PumpUntil([&] { return m_posts.Count(NotifyId::ServerLogin) == 1; });
    }

    CPositionRuntimeGuard m_runtime;
    CNetServerSim m_server;
    CServerLinkHost m_host;
    std::unique_ptr<CServerLinkHandlers> m_handlers;
};

TEST_F(FrameLoginTest, AnAcceptedLoginInTheDialogReachesTheServerAsALogOn) {
    ASSERT_TRUE(Register());
    auto answers = std::make_shared<CScriptedMessageBoxHost>();
    CMessageBox::Scope scope(answers);
    QWidget frame;
    CFrameLogin login(frame, *m_handlers);
    // The operator first mistypes the password, then logs in.
    login.SetDialogHook([](COperatorLoginDlg& dialog) {
        QTimer::singleShot(0, &dialog, [&dialog] {
            for (const char* password : {"wrong", "secret"}) {
                Control<QLineEdit>(dialog, "1114").setText(QStringLiteral("jsmith"));
                Control<QLineEdit>(dialog, "1115").setText(QString::fromLatin1(password));
                QTest::mouseClick(&Control<QPushButton>(dialog, "1"), Qt::LeftButton);
            }
        });
    });
    login.OnLogin();
    ASSERT_EQ(answers->Asked().size(), 1U);
    EXPECT_EQ(login.LoginName(), "jsmith");

    // Only the accepted login goes up: type 4 with the names and flag 1.
    ASSERT_TRUE(PumpUntil([&] { return m_server.CountOf(4) >= 1; }));
    const std::vector<CNetServerSim::SDatagram> logOns = m_server.Received(4);
    ASSERT_EQ(logOns.size(), 1U);
    const std::vector<uint8_t>& logOn = logOns[0].bytes;
    ASSERT_EQ(logOn.size(), 86U);
    EXPECT_EQ(TextAt(logOn, 8, 24), "POS1");
    EXPECT_EQ(TextAt(logOn, 34, 16), "jsmith");
    EXPECT_EQ(TextAt(logOn, 50, 32), "John Smith");
    EXPECT_EQ(ServerDatagram::GetInt32(logOn, 82), 1U);
}

// The dimmer delay, with the dimmer on or off, as QELMAP.DAT holds it: it
// loads as stored and stores back the same bytes; the login's logged-off
// interval takes it in milliseconds, bounded by the longest the timer takes
// (no time at all counts as none: 15 minutes), and the dimmer, only while it
// is on, takes it within 1 to 60 minutes.
TEST_F(FrameLoginTest, TheDimmerDelayLoadsAsStoredAndTheLoginAndTheDimmerBoundWhatTheyTake) {
    const struct {
        int32_t enabled;
        int32_t delay;
        int loginMs;
        int32_t dimmerTenths;  // 0: no dimmer
    } cases[] = {
        {0, 0, 900000, 0},
        {0, 120, 7200000, 0},
        {1, 0, 900000, 600},
        {1, 15, 900000, 9000},
        {1, 61, 3660000, 36000},
        // 2^31 - 1 minutes: far beyond the timer.
        {0, INT32_MAX, INT_MAX, 0},
        {1, INT32_MAX, INT_MAX, 36000},
        // The DWORD 2^31, a negative delay in memory.
        {0, static_cast<int32_t>(UINT32_C(0x80000000)), 900000, 0},
    };
    CServerLinkHandlers::SFiles files;
    files.mountRoot = m_mountRoot;
    CServerLinkHandlers serverLink(m_host, &m_posts, files);
    QWidget frame;
    CFrameLogin login(frame, serverLink);
    int loginMs = -1;
    bool timing = false;
    login.SetDialogHook([&loginMs, &timing](COperatorLoginDlg& dialog) {
        QTimer::singleShot(0, &dialog, [&dialog, &loginMs, &timing] {
            loginMs = dialog.IdleInterval();
            timing = dialog.IsIdleTimerRunning();
            dialog.done(QDialog::Rejected);
        });
    });
    CPicInfo* own = dynamic_cast<CPicInfo*>(TheCardTable().FindCard("POS1"));
    ASSERT_NE(own, nullptr);
    ASSERT_EQ(ThePositionState().GetOwnPicInfo(), &own->m_podInfo);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.enabled) + " " + std::to_string(c.delay));
        own->m_podInfo.m_nEnableScreenDimmer = c.enabled;
        own->m_podInfo.m_nDimmerDelay = c.delay;
        CArchive stored;
        own->Serialize(stored);
        // Loaded over other values, as a reload of the map finds the card.
        own->m_podInfo.m_nEnableScreenDimmer = 1 - c.enabled;
        own->m_podInfo.m_nDimmerDelay = 15;
        CArchive load(stored.Buffer());
        own->Serialize(load);
        EXPECT_EQ(own->m_podInfo.m_nEnableScreenDimmer, c.enabled);
        EXPECT_EQ(own->m_podInfo.m_nDimmerDelay, c.delay);
        CArchive again;
        own->Serialize(again);
        EXPECT_TRUE(again.Buffer() == stored.Buffer()) << "stored back otherwise";

        loginMs = -1;
        login.OnLogin();
        EXPECT_EQ(loginMs, c.loginMs);
        EXPECT_TRUE(timing);

        // The start-up sets the dimmer up from the same settings.
        CScreenSaverHost dimming;
        CScreenSaver saver(dimming);
        saver.SetUp(true, own->m_podInfo.m_nEnableScreenDimmer, own->m_podInfo.m_nDimmerDelay,
                    own->m_podInfo.m_nDimmerLevel);
        EXPECT_EQ(saver.IsSetUp(), c.dimmerTenths != 0);
        EXPECT_EQ(saver.IsSetUp() ? saver.IdleTenths() : 0, c.dimmerTenths);
    }
}

}  // namespace
