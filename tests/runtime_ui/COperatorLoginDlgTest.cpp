/*
 * Checks operator logins at two levels. The first tests put names and passwords straight to
 * COperatorLogin, with a password table that the fixture saves under a temporary root and loads
 * back. The later ones build COperatorLoginDlg around the same login object and work it through
 * its widgets, found by object name, with simulated clicks and keys. Message boxes and nested
 * dialogs are answered by a host that a CMessageBox::Scope installs, so that scope has to exist
 * before the click that raises them.
 */
#include "runtime/ui/COperatorLoginDlg.h"

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "model/sidefiles/COpPasswordEntry.h"
#include "model/sidefiles/COpPasswordList.h"
#include "platform/CMessageBox.h"
#include "platform/CProfile.h"
#include "platform/CScriptedMessageBoxHost.h"
#include "platform/PasswordHash.h"
#include "runtime/core/app/COperatorLogin.h"
#include "runtime/ui/CLoggedOffScreen.h"
#include "runtime/ui/dialogs/CTouchKeyboardDlg.h"
#include "tests/runtime_ui/DialogTestUtil.h"
#include "tests/support/CLogCapture.h"
#include "tests/support/CRootFolderGuard.h"
#include "tests/support/CTempDir.h"

namespace {

namespace fs = std::filesystem;

// Differs from the password of the table entry "BYWNRAF", so an accepted password tells which of
// the two logins matched.
constexpr const char* kLoginServicePassword = "731";

// A root whose password table holds "jsmith" (password "secret"), the
// service name in capitals "BYWNRAF" (password "table") and "nopass"
// with an empty password; the service login "Bywnraf" has "731".
class OperatorLoginTest : public ::testing::Test {
protected:
    // The login object is given the hash, not the clear text; the clear constant is used again as
    // what the operator types.
    OperatorLoginTest() : m_guard(m_root.Path()), m_login("Bywnraf", HashPassword(kLoginServicePassword)) {
        fs::create_directories(m_root / "GROUPS");
        COpPasswordList table;
        table.SetAt("jsmith", std::make_unique<COpPasswordEntry>("John Smith", "secret"));
        table.SetAt("BYWNRAF", std::make_unique<COpPasswordEntry>("Table Service", "table"));
        table.SetAt("nopass", std::make_unique<COpPasswordEntry>("No Password", ""));
        // EXPECT and not ASSERT, because a fatal assertion returns from its function and cannot be
        // used in a constructor.
        EXPECT_EQ(table.Save(), 1);
        // Loaded into a second list, so the tests see what came back from storage and not the
        // entries built above.
        m_table.Load();
    }

    // The order of these members matters: m_guard is constructed from m_root's path, and on the
    // way out it is destroyed before the directory it points to.
    CTempDir m_root;
    CRootFolderGuard m_guard;
    COperatorLogin m_login;
    COpPasswordList m_table;
};

TEST_F(OperatorLoginTest, ChecksTheTableAndTheServiceLoginAsTheyAreWritten) {
    const COpPasswordList& table = m_table;
    struct SCase {
        const char* name;
        const char* password;
        bool accepted;
        const char* operatorName;
    };
    // Most rows differ from an accepted one in a single respect: "Secret" and "JSMITH" change
    // nothing but letter case and are refused. "nopass" is refused although the empty password
    // equals the stored one.
    const SCase cases[] = {
        {"jsmith", "secret", true, "John Smith"},
        {"jsmith", "Secret", false, ""},
        {"JSMITH", "secret", false, ""},
        {"Bywnraf", kLoginServicePassword, true, "Bywnraf"},
        {"Bywnraf", "732", false, ""},
        // The service name in capitals is a name of the table.
        {"BYWNRAF", kLoginServicePassword, false, ""},
        {"BYWNRAF", "table", true, "Table Service"},
        {"nopass", "", false, ""},
        {"Bywnraf", "", false, ""},
        {"", "", false, ""},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(std::string(c.name) + "/" + c.password);
        EXPECT_EQ(m_login.CheckLogin(table, c.name, c.password), c.accepted);
        // The operator name is compared for accepted rows only, so the empty names in the refused
        // rows are never looked at.
        if (c.accepted) {
            EXPECT_EQ(m_login.GetOperatorName(table, c.name), c.operatorName);
        }
    }
}

TEST_F(OperatorLoginTest, AnEmptyTableRefusesEvenTheServiceLogin) {
    const COpPasswordList empty;
    // The same name and password are accepted with the filled table in the test above; the empty
    // table is the one difference.
    EXPECT_FALSE(m_login.CheckLogin(empty, "Bywnraf", kLoginServicePassword));
}

TEST_F(OperatorLoginTest, OnlyTheHashOfTheServicePasswordIsKeptOrTaken) {
    // Opened before the first password is written, so the check at the end covers all the steps
    // between.
    CLogCapture log;
    const CProfile profile(m_root / "kelvont.ini");
    ASSERT_TRUE(COperatorLogin::SetServicePassword(profile, "482"));
    const std::string stored = profile.GetString("login", "servicepassword", "");
    EXPECT_TRUE(IsPasswordHash(stored));
    EXPECT_EQ(stored.find("482"), std::string::npos);
    // FromProfile is called afresh for each check, because the stored value changes between them
    // and each login must be built from the current one.
    EXPECT_TRUE(COperatorLogin::FromProfile(profile).CheckLogin(m_table, "Bywnraf", "482"));

    // A password written in clear is not a service password.
    ASSERT_TRUE(profile.WriteString("login", "servicepassword", "482"));
    // The typed password equals the stored text here, so a plain comparison of the two would let
    // it in.
    EXPECT_FALSE(COperatorLogin::FromProfile(profile).CheckLogin(m_table, "Bywnraf", "482"));
    // Empty: no service login.
    ASSERT_TRUE(COperatorLogin::SetServicePassword(profile, ""));
    EXPECT_FALSE(COperatorLogin::FromProfile(profile).CheckLogin(m_table, "Bywnraf", ""));
    for (const std::string& line : log.Take()) {
        EXPECT_EQ(line.find("482"), std::string::npos) << line;
    }
}

// One dialog goes through a refusal, an Escape and a success in turn, so the later steps also show
// that the earlier ones left it usable.
TEST_F(OperatorLoginTest, ARefusedLoginEmptiesBothFieldsAndAnAcceptedOneEndsTheDialog) {
    auto host = std::make_shared<CScriptedMessageBoxHost>();
    CMessageBox::Scope scope(host);
    CLogCapture log;
    COperatorLoginDlg dialog(m_login, false, 60000);
    dialog.show();
    // A child widget counts as visible only while its window is shown. Before show() the check
    // that the demo label is hidden would pass whatever the dialog did.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    EXPECT_EQ(dialog.objectName(), QStringLiteral("166"));
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Operator Login"));
    EXPECT_FALSE(Control<QLabel>(dialog, "1118").isVisible());
    EXPECT_EQ(Control<QLineEdit>(dialog, "1115").echoMode(), QLineEdit::Password);
    EXPECT_TRUE(dialog.IsIdleTimerRunning());

    Control<QLineEdit>(dialog, "1114").setText(QStringLiteral("jsmith"));
    Control<QLineEdit>(dialog, "1115").setText(QStringLiteral("wrong"));
    QTest::mouseClick(&Control<QPushButton>(dialog, "1"), Qt::LeftButton);
    // Fatal on a wrong count, since the next line reads the first request.
    ASSERT_EQ(host->Asked().size(), 1u);
    EXPECT_EQ(host->Asked()[0].text, "Incorrect login name or password");
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_TRUE(Control<QLineEdit>(dialog, "1114").text().isEmpty());
    EXPECT_TRUE(Control<QLineEdit>(dialog, "1115").text().isEmpty());
    EXPECT_TRUE(Control<QLineEdit>(dialog, "1114").hasFocus());

    // Escape does not end it.
    QTest::keyClick(&dialog, Qt::Key_Escape);
    EXPECT_TRUE(dialog.isVisible());

    // Both fields are filled again because the refusal emptied them.
    Control<QLineEdit>(dialog, "1114").setText(QStringLiteral("jsmith"));
    Control<QLineEdit>(dialog, "1115").setText(QStringLiteral("secret"));
    QTest::mouseClick(&Control<QPushButton>(dialog, "1"), Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.LoginName(), "jsmith");
    EXPECT_EQ(dialog.OperatorName(), "John Smith");
    EXPECT_FALSE(dialog.IsIdleTimerRunning());
    EXPECT_TRUE(Control<QLineEdit>(dialog, "1115").text().isEmpty());
    // Looks for the accepted and the refused password alike: a mistyped one is often close to the
    // real one and must not reach the log either.
    for (const std::string& line : log.Take()) {
        EXPECT_EQ(line.find("secret"), std::string::npos) << line;
        EXPECT_EQ(line.find("wrong"), std::string::npos) << line;
    }
}

TEST_F(OperatorLoginTest, DemoModeLogsInAsDemoWithEmptyFieldsAndNoIdleTimer) {
    // The second argument switches demo mode on. The click below comes with both fields empty,
    // which the normal mode refuses.
    COperatorLoginDlg dialog(m_login, true, 60000);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    EXPECT_TRUE(Control<QLabel>(dialog, "1118").isVisible());
    EXPECT_EQ(Control<QLabel>(dialog, "1118").text(), QStringLiteral("Demo Mode: Any password works"));
    EXPECT_FALSE(dialog.IsIdleTimerRunning());
    QTest::mouseClick(&Control<QPushButton>(dialog, "1"), Qt::LeftButton);
    EXPECT_EQ(dialog.LoginName(), "DEMO");
    EXPECT_EQ(dialog.OperatorName(), "DEMO");
}

TEST_F(OperatorLoginTest, TheKeyboardButtonsFillTheirFieldsOrEmptyThemOnCancel) {
    COperatorLoginDlg dialog(m_login, false, 60000);
    std::vector<std::pair<std::string, bool>> asked;
    // 32 characters, of which the login field keeps the first 23: "a-very-long-login-name-". The
    // lambda captures the variable by reference, so changing it later changes what the next button
    // press gets.
    std::optional<std::string> answer = "a-very-long-login-name-of-thirty";
    dialog.SetKeyboard([&](const std::string& prompt, bool password) {
        asked.emplace_back(prompt, password);
        return answer;
    });
    QTest::mouseClick(&Control<QPushButton>(dialog, "1116"), Qt::LeftButton);
    EXPECT_EQ(Control<QLineEdit>(dialog, "1114").text(), QStringLiteral("a-very-long-login-name-"));
    // An optional without a value stands for a cancelled keyboard. The field is given text first,
    // so that its being emptied can be seen.
    answer.reset();
    Control<QLineEdit>(dialog, "1115").setText(QStringLiteral("typed"));
    QTest::mouseClick(&Control<QPushButton>(dialog, "1117"), Qt::LeftButton);
    EXPECT_TRUE(Control<QLineEdit>(dialog, "1115").text().isEmpty());
    EXPECT_EQ(asked, (std::vector<std::pair<std::string, bool>>{{"Enter Login Name", false},
                                                                {"Enter Password", true}}));
}

// Without a keyboard set, the buttons run the on-screen keyboard (152).
TEST_F(OperatorLoginTest, TheKeyboardButtonsRunTheOnScreenKeyboard) {
    COperatorLoginDlg dialog(m_login, false, 60000);
    // The host calls this lambda with the dialog that is about to run. It types one key and
    // presses button "1", which stands in for the operator and lets the nested dialog end.
    CRunningHost host([](QWidget& keyboard) {
        // The name is checked before the static_cast, which does no check of its own.
        if (keyboard.objectName() == "152") {
            static_cast<CTouchKeyboardDlg&>(keyboard).OnKey(1039);
        }
        QTest::mouseClick(&Control<QPushButton>(keyboard, "1"), Qt::LeftButton);
    });
    // The host lives on the stack, so the shared pointer gets a deleter that does nothing. The
    // host is declared before the scope and so outlives it.
    CMessageBox::Scope scope(std::shared_ptr<CMessageBoxHost>(&host, [](CMessageBoxHost*) {}));
    QTest::mouseClick(&Control<QPushButton>(dialog, "1117"), Qt::LeftButton);
    EXPECT_EQ(Control<QLineEdit>(dialog, "1115").text(), QStringLiteral("h"));
    ASSERT_EQ(host.m_asked.size(), 1U);
    EXPECT_EQ(host.m_asked[0].dialogId, 152);
}

TEST_F(OperatorLoginTest, IdleTimeCoversThePositionWithTheLoggedOffScreenUntilAClick) {
    // With true, 5 gives 5 * 60 * 1000 = 300000 ms; with false the same 5 gives 900000 ms, a
    // quarter of an hour.
    EXPECT_EQ(COperatorLoginDlg::IdleIntervalMs(true, 5), 300000);
    EXPECT_EQ(COperatorLoginDlg::IdleIntervalMs(false, 5), 900000);

    COperatorLoginDlg dialog(m_login, false, 60000);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    QImage shot;
    bool wasShowing = false;
    // Queued before OnIdleTimer, which does not return until the screen is clicked away. The zero
    // timer fires once events are processed while the screen is up, and it is the only place where
    // the screen can be examined and ended.
    QTimer::singleShot(0, [&] {
        auto* screen = ShownWindow<CLoggedOffScreen>();
        ASSERT_NE(screen, nullptr);
        wasShowing = dialog.IsLoggedOffScreenShowing();
        // Taken before the click, because the click ends the screen.
        shot = screen->grab().toImage();
        QTest::mouseClick(screen, Qt::LeftButton, {}, QPoint(10, 10));
    });
    dialog.OnIdleTimer();
    EXPECT_TRUE(wasShowing);
    EXPECT_FALSE(dialog.IsLoggedOffScreenShowing());
    EXPECT_TRUE(dialog.IsIdleTimerRunning());
    EXPECT_EQ(ShownWindow<CLoggedOffScreen>(), nullptr);

    ASSERT_FALSE(shot.isNull());
    // The mask drops the alpha byte, which QRgb keeps in its top eight bits.
    EXPECT_EQ(shot.pixel(0, 0) & 0xFFFFFF, 0x000000u);
    // The text is drawn in RGB(0x80, 0x40, 0x40): its band at half height
    // holds that colour, the rest is black or blended toward it.
    int textPixels = 0;
    // The band starts at half height and is a tenth of the height tall: rows 300 to 359 of a
    // picture 600 high. Pixels blended at the edges of letters do not match the exact colour and
    // are not counted.
    for (int x = 0; x < shot.width(); ++x) {
        for (int y = shot.height() / 2; y < shot.height() / 2 + shot.height() / 10; ++y) {
            textPixels += (shot.pixel(x, y) & 0xFFFFFF) == 0x804040 ? 1 : 0;
        }
    }
    EXPECT_GT(textPixels, 100);
}

}  // namespace
