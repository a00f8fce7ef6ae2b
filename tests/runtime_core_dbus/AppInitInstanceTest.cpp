#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <filesystem>
#include <string>
#include <vector>

#include "model/screens/CGroupInfo.h"
#include "runtime/core/app/CAppFrame.h"
#include "runtime/core/app/CKelvoNTApp.h"
#include "tests/support/CLogCapture.h"
#include "tests/support/CRecordingProcessLauncher.h"
#include "tests/support/CRecordingServices.h"
#include "tests/support/CRootFolderGuard.h"
#include "tests/support/CTempDir.h"

namespace fs = std::filesystem;
using Strings = std::vector<std::string>;

namespace {

// A main frame whose start-up opens the current group, as the real one does.
class CFakeAppFrame : public CAppFrame {
public:
    explicit CFakeAppFrame(CKelvoNTApp& app) : m_app(app) {}
    bool Create() override {
        calls.push_back("create");
        return creates;
    }
    void ShowMaximized() override { calls.push_back("show maximized"); }
    bool HasCaptionBar() const override { return true; }
    void SetGroupTitle(const std::string& title) override { calls.push_back("title " + title); }
    void StartUp() override {
        calls.push_back("start-up");
        m_app.OpenCurrentGroup();
    }
    Strings calls;
    bool creates = true;

private:
    CKelvoNTApp& m_app;
};

bool DisplayIfOnBus() {
    QDBusConnectionInterface* bus = QDBusConnection::sessionBus().interface();
    return bus != nullptr && bus->isServiceRegistered(QStringLiteral("KelvoNT.DisplayIf")).value();
}

// Notes, for each program started, whether the display interface was still
// on the bus at that moment.
class CBusCheckingLauncher final : public CProcessLauncher {
public:
    bool Start(const std::filesystem::path&, const std::vector<std::string>&, std::string&) override {
        onBusAtStart.push_back(DisplayIfOnBus());
        return true;
    }
    std::vector<bool> onBusAtStart;
};

}  // namespace

TEST(AutomationBus, ExitInstanceFreesTheBusNamesBeforeTheRestart) {
    CBusCheckingLauncher launcher;
    CRecordingServices sink;
    CKelvoNTApp app(launcher);
    CFakeAppFrame frame(app);
    ASSERT_TRUE(app.InitInstance(frame, sink));
    ASSERT_TRUE(DisplayIfOnBus());

    // The program started again must find the names free to take them.
    app.SetRestartFlag(1);
    app.ExitInstance();
    EXPECT_EQ(launcher.onBusAtStart, std::vector<bool>{false});
    EXPECT_FALSE(DisplayIfOnBus());
}

TEST(AutomationBus, AppInitInstanceRegistersTheAutomationObjects) {
    CRecordingProcessLauncher launcher;
    CRecordingServices sink;
    CKelvoNTApp app(launcher);
    CFakeAppFrame frame(app);
    ASSERT_TRUE(app.InitInstance(frame, sink));

    EXPECT_EQ(frame.calls, (Strings{"create", "show maximized", "start-up"}));
    // The display interface is on the bus for outside programs.
    QDBusConnectionInterface* bus = QDBusConnection::sessionBus().interface();
    ASSERT_NE(bus, nullptr);
    EXPECT_TRUE(bus->isServiceRegistered(QStringLiteral("KelvoNT.DisplayIf")).value());
}

TEST(AutomationNoBus, AppInitInstanceShowsTheFrameThenStartsIt) {
    CTempDir dir;
    CRootFolderGuard root(dir.Path());
    fs::create_directories(dir / "GROUPS" / "DAY");
    CGroupInfo registry;
    registry.m_strCurrentGroup = "DAY";
    auto record = std::make_unique<CGroupData>();
    record->m_strUserName = std::string(40, 'T');
    registry.SetGroup("DAY", std::move(record));
    ASSERT_TRUE(registry.Save(dir / "GROUPS" / "GROUPS.DAT"));

    // Without a bus the program logs and runs on; the caption bar shows the
    // group's text cut to what it holds.
    CLogCapture log;
    CRecordingProcessLauncher launcher;
    CRecordingServices sink;
    CKelvoNTApp app(launcher);
    CFakeAppFrame frame(app);
    ASSERT_TRUE(app.InitInstance(frame, sink));
    EXPECT_EQ(frame.calls,
              (Strings{"create", "show maximized", "start-up", "title " + std::string(31, 'T')}));
    EXPECT_EQ(log.Take().size(), 1u);

    // A main window that cannot be made ends the program before it starts.
    CKelvoNTApp other(launcher);
    CFakeAppFrame failing(other);
    failing.creates = false;
    EXPECT_FALSE(other.InitInstance(failing, sink));
    EXPECT_EQ(failing.calls, Strings{"create"});
    theGroupInfo.RemoveAllGroups();
    theGroupInfo.m_strCurrentGroup.clear();
}
