#include "runtime/ui/CFrameLogin.h"

#include <memory>
#include <string>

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
#include "platform/CMessageBox.h"
#include "platform/CScriptedMessageBoxHost.h"
#include "runtime/core/app/CPositionState.h"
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

}  // namespace
