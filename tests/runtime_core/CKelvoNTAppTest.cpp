#include "runtime/core/app/CKelvoNTApp.h"

#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <set>

#include "model/screens/CGroupInfo.h"
#include "platform/ThreadPriority.h"
#include "runtime/core/device/CCICard.h"
#include "tests/support/CFakeScreenWindows.h"
#include "tests/support/CRecordingProcessLauncher.h"
#include "tests/support/CRootFolderGuard.h"
#include "tests/support/CTempDir.h"
#include "tests/support/WaitFor.h"

namespace fs = std::filesystem;
using Strings = std::vector<std::string>;

namespace {

// A card device that only notes that it was closed.
class CClosingCard : public CCICard {
public:
    explicit CClosingCard(int* closes) : m_closes(closes) {}
    int Close() override {
        ++*m_closes;
        return 1;
    }

private:
    int* m_closes;
};

// A file copy worker that notes the nice value it runs at.
class CNiceProbe : public CKelvoThread {
public:
    CNiceProbe(CCICard* device, std::atomic<int>* nice) : CKelvoThread(device), m_nice(nice) {}

protected:
    int InitInstance() override {
        m_nice->store(CallingThreadNice());
        return 1;
    }

private:
    std::atomic<int>* m_nice;
};

class CRecordingSteps : public CAppShutDownSteps {
public:
    void SuspendDiagnosticsSupervision() override { calls.push_back("suspend supervision"); }
    void CloseSerialPorts() override { calls.push_back("close serial ports"); }
    void DeleteInputRouter() override { calls.push_back("delete input router"); }
    Strings calls;
};

class KelvoNTAppTest : public ::testing::Test {
protected:
    KelvoNTAppTest() {
        fs::create_directories(m_dir / "GROUPS" / "DAY");
        fs::create_directories(m_dir / "GROUPS" / "NIGHT");
        WriteRegistry("DAY", {{"DAY", "Day shift"}, {"TRAINING", "Trainer"}});
        m_app.SetScreenWindows(&m_windows);
        m_app.SetPacketLogPath((m_dir / "Messages.txt").string());
    }
    ~KelvoNTAppTest() override {
        theGroupInfo.RemoveAllGroups();
        theGroupInfo.m_strCurrentGroup.clear();
    }

    void WriteRegistry(const std::string& current,
                       const std::vector<std::pair<std::string, std::string>>& groups) {
        CGroupInfo registry;
        registry.m_strCurrentGroup = current;
        for (const auto& [name, text] : groups) {
            auto record = std::make_unique<CGroupData>();
            record->m_strUserName = text;
            registry.SetGroup(name, std::move(record));
        }
        ASSERT_TRUE(registry.Save(m_dir / "GROUPS" / "GROUPS.DAT"));
    }
    void AddFiles(const Strings& names) {
        for (const std::string& name : names) {
            std::ofstream(m_dir / "GROUPS" / "DAY" / name) << "screen";
        }
    }
    // Two full screens and two pop-ups, the first without a caption of its own.
    void OpenFourScreens() {
        AddFiles({"ALPHA.SCN", "BRAVO.SCN", "POP1.SCN", "POP2.SCN"});
        m_windows.Define("POP1", {.fullScreen = false, .caption = false, .rect = QRect(200, 100, 100, 50)});
        m_windows.Define("POP2", {.fullScreen = false, .rect = QRect(400, 100, 100, 50)});
        ASSERT_TRUE(m_app.OpenCurrentGroup());
        ASSERT_EQ(m_app.ReloadScreens(), 0);
        m_windows.log.clear();
    }
    CFakeScreenWindows::Document& Doc(const std::string& name) { return *m_windows.Find(name); }

    CTempDir m_dir;
    CRootFolderGuard m_root{m_dir.Path()};
    CRecordingProcessLauncher m_launcher;
    CFakeScreenWindows m_windows;
    CKelvoNTApp m_app{m_launcher};
};

}  // namespace

TEST_F(KelvoNTAppTest, HomeScreenIsTheFirstOpenedScreenInCaseFreeOrder) {
    struct Case {
        Strings files;
        std::set<std::string> failing;
        std::string home;  // empty: nothing can be shown
        int opened;
        int seen;
    };
    const Case cases[] = {
        // A name too long to open sorts first but is never a candidate.
        {{"AVERYLONGNAME.SCN", "BRAVO.SCN", "ZULU.SCN"}, {}, "BRAVO", 2, 2},
        {{"zulu.scn", "Alpha.Scn", "notes.txt", "ab.scn.bak"}, {}, "ALPHA", 2, 2},
        {{"ALPHA.SCN", "BRAVO.SCN"}, {"ALPHA"}, "BRAVO", 1, 2},
        // Accented letters fold as the code page folds them: "\xE9cho"
        // sorts before "\xC9T\xC9" and is shown as "\xC9CHO".
        {{"\xC9T\xC9.SCN",
          "\xE9"
          "cho.scn"},
         {},
         "\xC9"
         "CHO",
         2,
         2},
        {{"AVERYLONGNAME.SCN"}, {}, "", 0, 0},
        {{}, {}, "", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.home);
        fs::remove_all(m_dir / "GROUPS" / "DAY");
        fs::create_directories(m_dir / "GROUPS" / "DAY");
        AddFiles(c.files);
        CFakeScreenWindows windows;
        windows.failing = c.failing;
        CKelvoNTApp app(m_launcher);
        app.SetScreenWindows(&windows);
        ASSERT_TRUE(app.OpenCurrentGroup());

        int seen = -1;
        EXPECT_EQ(app.OpenAllScreens(seen), c.opened);
        EXPECT_EQ(seen, c.seen);
        EXPECT_EQ(app.GetHomeScreen(), c.home);
        for (CScreenDocument* doc : windows.GetDocuments()) {
            windows.Close(doc->GetName());
        }
        EXPECT_EQ(app.ReloadScreens(), c.home.empty() ? -2 : 0);
        EXPECT_EQ(app.GetCurrentScreen(), c.home);
        EXPECT_EQ(windows.ShownTopFirst(),
                  c.home.empty() ? Strings{} : Strings{windows.Find(c.home)->GetName()});
    }
}

TEST_F(KelvoNTAppTest, ShowPreviousAndPopupSequences) {
    OpenFourScreens();
    EXPECT_EQ(m_app.GetCurrentScreen(), "ALPHA");
    EXPECT_EQ(Doc("ALPHA").cellCollections, 1);

    // Two full screens in turn, then back.
    EXPECT_EQ(m_app.ShowScreen("bravo"), 1);
    EXPECT_EQ(m_app.GetCurrentScreen(), "BRAVO");
    EXPECT_EQ(m_app.GetPreviousScreen(), "ALPHA");
    m_app.ShowPreviousScreen();
    EXPECT_EQ(m_app.GetCurrentScreen(), "ALPHA");
    EXPECT_EQ(m_app.GetPreviousScreen(), "BRAVO");
    EXPECT_EQ(m_windows.ShownTopFirst().front(), "ALPHA");

    // Showing the current screen again does nothing.
    m_windows.log.clear();
    m_app.ShowScreen("ALPHA");
    EXPECT_TRUE(m_windows.log.empty());

    // Pop-ups go on top, most recent first; the full screen stays current
    // and its view gets the focus back.
    m_app.ShowScreen("POP1");
    EXPECT_EQ(m_windows.log, (Strings{"initial POP1", "top POP1", "focus ALPHA"}));
    m_app.ShowScreen("POP2");
    m_app.ShowScreen("pop1");
    EXPECT_EQ(m_app.GetPopupNames(), (std::deque<std::string>{"POP1", "POP2"}));
    EXPECT_EQ(m_app.GetCurrentScreen(), "ALPHA");
    EXPECT_TRUE(m_app.IsScreenOnTop("pop1"));
    EXPECT_FALSE(m_app.IsScreenOnTop("POP2"));
    EXPECT_EQ(m_app.GetTopPopupDoc(), &Doc("POP1"));
    EXPECT_EQ(m_app.GetBottomPopupFrame(), Doc("POP2").GetFrame());
    EXPECT_EQ(m_app.GetPopupViewsOldestFirst(),
              (std::vector<CScreenView*>{Doc("POP2").GetFirstView(), Doc("POP1").GetFirstView()}));

    // A full screen shown now goes below the pop-ups, which keep drawing.
    m_windows.log.clear();
    m_app.ShowScreen("BRAVO");
    EXPECT_EQ(m_windows.log, (Strings{"below BRAVO POP2", "below BRAVO POP2"}));
    EXPECT_EQ(m_windows.ShownTopFirst(), (Strings{"POP1", "POP2", "BRAVO", "ALPHA"}));
    EXPECT_TRUE(Doc("POP1").FakeView()->redraw);
    EXPECT_GT(Doc("POP1").FakeFrame()->updates, 0);

    // Hiding a pop-up uncovers what lay below it.
    m_windows.log.clear();
    m_app.HidePopupScreen(Doc("POP1"));
    EXPECT_EQ(m_app.GetPopupNames(), (std::deque<std::string>{"POP2"}));
    EXPECT_EQ(m_windows.ShownTopFirst(), (Strings{"POP2", "BRAVO", "ALPHA"}));
    EXPECT_EQ(m_windows.log, (Strings{"bottom POP1", "hide POP1", "below BRAVO POP2", "below BRAVO POP2"}));
    EXPECT_EQ(m_windows.mainInvalidations, (std::vector<QRect>{Doc("POP1").FakeFrame()->rect}));
    // A full screen is never hidden this way.
    m_app.HidePopupScreen(Doc("BRAVO"));
    EXPECT_EQ(m_windows.ShownTopFirst(), (Strings{"POP2", "BRAVO", "ALPHA"}));

    // Closed screens are forgotten.
    m_app.ForgetScreen("pop2");
    m_app.ForgetScreen("bravo");
    EXPECT_TRUE(m_app.GetPopupNames().empty());
    EXPECT_EQ(m_app.GetCurrentScreen(), "");
    EXPECT_EQ(m_app.GetCurrentScreenView(), nullptr);
}

TEST_F(KelvoNTAppTest, ScreenQueriesAndOpening) {
    OpenFourScreens();
    EXPECT_TRUE(m_app.IsPopupScreen("pop2"));
    EXPECT_FALSE(m_app.IsPopupScreen("ALPHA"));
    EXPECT_FALSE(m_app.IsPopupScreen("NONE"));
    EXPECT_EQ(m_app.FindScreenView("Bravo"), Doc("BRAVO").GetFirstView());
    EXPECT_EQ(m_app.FindScreenView("NONE"), nullptr);

    // A pop-up without a caption of its own gets one: placed in client
    // coordinates, a caption's height lower and taller, hidden, untitled.
    CFakeScreenWindows::Document& pop1 = Doc("POP1");
    EXPECT_TRUE(pop1.FakeFrame()->captionAdded);
    EXPECT_EQ(pop1.FakeFrame()->rect, QRect(200, 120, 100, 70));
    EXPECT_EQ(pop1.title, "");
    EXPECT_EQ(pop1.keySetUps, 1);
    EXPECT_FALSE(pop1.FakeFrame()->visible);
    EXPECT_FALSE(Doc("POP2").FakeFrame()->captionAdded);
    EXPECT_EQ(Doc("POP2").FakeFrame()->rect, QRect(400, 100, 100, 50));
    EXPECT_EQ(Doc("ALPHA").title, "untitled");

    // An open screen is not opened twice; names that are not one file name
    // are not looked for at all.
    const size_t tries = m_windows.opened.size();
    EXPECT_EQ(m_app.OpenScreen("pop1.scn", false), nullptr);
    EXPECT_EQ(m_app.OpenScreen("../DAY/ALPHA.SCN", false), nullptr);
    EXPECT_EQ(m_windows.opened.size(), tries);

    // Showing a screen that is not open opens it hidden and shows nothing.
    m_windows.Close("BRAVO");
    m_app.ForgetScreen("BRAVO");
    EXPECT_EQ(m_app.ShowScreen("bravo"), 1);
    ASSERT_NE(m_windows.Find("BRAVO"), nullptr);
    EXPECT_FALSE(Doc("BRAVO").FakeFrame()->visible);
    EXPECT_EQ(m_app.GetCurrentScreen(), "ALPHA");

    // Redrawing after a dialog touches the shown pop-ups only.
    m_app.ShowScreen("POP2");
    m_app.RedrawPopupScreens();
    EXPECT_EQ(Doc("POP2").FakeView()->invalidations, 1);
    EXPECT_EQ(Doc("POP1").FakeView()->invalidations, 0);
    EXPECT_EQ(Doc("ALPHA").FakeView()->invalidations, 0);
}

// Screen names with accented letters (Windows-1252 bytes) are found, shown
// and forgotten in any case, as the screen windows find them.
TEST_F(KelvoNTAppTest, AccentedScreenNamesMatchInAnyCase) {
    AddFiles({"ALPHA.SCN", "CAF\xC9.SCN", "\xC9T\xC9.SCN"});
    m_windows.Define("\xC9T\xC9", {.fullScreen = false, .rect = QRect(400, 100, 100, 50)});
    ASSERT_TRUE(m_app.OpenCurrentGroup());
    ASSERT_EQ(m_app.ReloadScreens(), 0);
    EXPECT_EQ(m_app.FindScreenView("caf\xE9"), Doc("CAF\xC9").GetFirstView());

    EXPECT_EQ(m_app.ShowScreen("caf\xE9"), 1);
    EXPECT_EQ(m_app.GetCurrentScreen(), "CAF\xC9");
    EXPECT_EQ(m_windows.ShownTopFirst().front(), "CAF\xC9");
    EXPECT_TRUE(m_app.IsScreenOnTop("Caf\xE9"));
    m_windows.log.clear();
    m_app.ShowScreen("CAF\xC9");
    EXPECT_TRUE(m_windows.log.empty());

    m_app.ShowScreen("\xE9t\xE9");
    m_app.ShowScreen("\xC9t\xE9");
    EXPECT_EQ(m_app.GetPopupNames(), (std::deque<std::string>{"\xC9T\xC9"}));
    EXPECT_TRUE(m_app.IsPopupScreen("\xE9T\xC9"));
    EXPECT_TRUE(m_app.IsScreenOnTop("\xE9t\xE9"));

    m_app.ForgetScreen("\xE9t\xE9");
    m_app.ForgetScreen("caf\xE9");
    EXPECT_TRUE(m_app.GetPopupNames().empty());
    EXPECT_EQ(m_app.GetCurrentScreen(), "");
}

TEST_F(KelvoNTAppTest, ShowPreviousWithoutPreviousDoesNothing) {
    OpenFourScreens();
    m_app.ShowPreviousScreen();
    EXPECT_TRUE(m_windows.log.empty());
    EXPECT_EQ(m_app.GetCurrentScreen(), "ALPHA");
}

TEST_F(KelvoNTAppTest, OpenCurrentGroupRefusesWhatNamesNoGroup) {
    struct Case {
        const char* what;
        std::function<void()> arrange;
    };
    const Case cases[] = {
        {"no registry", [&] { fs::remove(m_dir / "GROUPS" / "GROUPS.DAT"); }},
        {"damaged registry", [&] { std::ofstream(m_dir / "GROUPS" / "GROUPS.DAT") << "x"; }},
        {"no current group",
         [&] {
             WriteRegistry("", {{"DAY", "Day shift"}});
         }},
        {"current group without record",
         [&] {
             WriteRegistry("EVENING", {{"DAY", "Day shift"}});
         }},
        {"current group not a folder name",
         [&] {
             WriteRegistry("..", {{"..", "Up"}});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.arrange();
        CKelvoNTApp app(m_launcher);
        EXPECT_FALSE(app.OpenCurrentGroup());
        EXPECT_TRUE(app.GetGroupFolder().empty());
        EXPECT_TRUE(app.MakeGroupPath("VULOCAL.SET").empty());
        int seen = 0;
        EXPECT_EQ(app.OpenAllScreens(seen), 0);
    }
}

TEST_F(KelvoNTAppTest, SetCurrentGroupKeepsTheRunningGroupsFolder) {
    ASSERT_TRUE(m_app.OpenCurrentGroup());
    const fs::path day = m_dir / "GROUPS" / "DAY";
    EXPECT_EQ(m_app.GetGroupFolder(), day);
    EXPECT_EQ(m_app.MakeGroupPath("VULOCAL.SET"), day / "VULOCAL.SET");

    ASSERT_TRUE(m_app.SetCurrentGroup("NIGHT"));
    // Files saved before the restart still go to the running group's folder.
    EXPECT_EQ(m_app.MakeGroupPath("VULOCAL.SET"), day / "VULOCAL.SET");
    EXPECT_EQ(m_app.GetCurrentGroupName(), "DAY");
    EXPECT_EQ(m_app.MakeGroupPath("../VULOCAL.SET"), fs::path());
    EXPECT_EQ(m_app.MakeGroupPath(""), fs::path());

    // The registry names the new group, whose new record carries the
    // running group's text; the other records are kept.
    CGroupInfo saved;
    ASSERT_TRUE(saved.Load(m_dir / "GROUPS" / "GROUPS.DAT"));
    EXPECT_EQ(saved.m_strCurrentGroup, "NIGHT");
    ASSERT_NE(saved.FindGroup("NIGHT"), nullptr);
    EXPECT_EQ(saved.FindGroup("NIGHT")->m_strUserName, "Day shift");
    EXPECT_NE(saved.FindGroup("TRAINING"), nullptr);

    // A name that is no folder name changes nothing.
    EXPECT_FALSE(m_app.SetCurrentGroup("../NIGHT"));
    ASSERT_TRUE(saved.Load(m_dir / "GROUPS" / "GROUPS.DAT"));
    EXPECT_EQ(saved.m_strCurrentGroup, "NIGHT");
}

TEST_F(KelvoNTAppTest, ShutDownStopsDeviceAndThreadsInOrder) {
    int closes = 0;
    CRecordingSteps steps;
    CKelvoNTApp app(m_launcher, std::make_unique<CClosingCard>(&closes));
    app.SetScreenWindows(&m_windows);
    app.SetShutDownSteps(&steps);
    app.SetPacketLogPath((m_dir / "Messages.txt").string());

    // Before the threads exist only the priority goes back to normal (where
    // the process may raise it at all).
    const int normalNice = CallingThreadNice();
    const bool raised = SetCallingThreadPriority(EThreadPriority::aboveNormal);
    app.ShutDown();
    EXPECT_EQ(CallingThreadNice(), normalNice) << "raised: " << raised;
    SetCallingThreadPriority(EThreadPriority::normal);
    EXPECT_TRUE(steps.calls.empty());
    EXPECT_EQ(closes, 0);
    EXPECT_FALSE(m_windows.mainHidden);

    ASSERT_TRUE(app.OpenCurrentGroup());
    AddFiles({"ALPHA.SCN"});
    ASSERT_EQ(app.ReloadScreens(), 0);
    ASSERT_TRUE(app.StartWorkerThreads());
    EXPECT_EQ(app.WorkerThreads().StartUp()->m_pCard, app.GetCardDevice());
    // The file copy thread runs below normal priority.
    std::atomic<int> copyNice{-100};
    app.SetFileCopyThreadFactory([&](CCICard* d) { return MakeWorker<CNiceProbe>(d, &copyNice); });
    ASSERT_TRUE(app.StartFileCopyThread());
    EXPECT_TRUE(WaitFor([&] { return copyNice.load() != -100; }));
    EXPECT_EQ(copyNice.load(), normalNice + kThreadPriorityNiceStep);
    CKelvoThread* copy = app.GetFileCopyThread();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->m_pCard, app.GetCardDevice());
    ASSERT_TRUE(app.StartFileCopyThread());
    EXPECT_EQ(app.GetFileCopyThread(), copy);
    // A device is not replaced under running threads.
    EXPECT_FALSE(app.ReplaceCardDevice(std::make_unique<CCICard>()));

    steps.calls.clear();
    app.ShutDown();
    EXPECT_EQ(steps.calls, (Strings{"suspend supervision", "close serial ports"}));
    EXPECT_EQ(closes, 1);
    EXPECT_TRUE(m_windows.mainHidden);
    EXPECT_TRUE(Doc("ALPHA").keysDeleted);
    EXPECT_EQ(app.GetStopOrder(), (Strings{"receive", "diagnostics", "status", "start-up", "second transmit",
                                           "first transmit", "file copy"}));
    EXPECT_EQ(app.GetFileCopyThread(), nullptr);
}

TEST_F(KelvoNTAppTest, ExitInstanceRestartsOnlyWhenAsked) {
    for (const int flag : {0, 1, 2}) {
        SCOPED_TRACE(flag);
        CRecordingProcessLauncher launcher;
        CRecordingSteps steps;
        CKelvoNTApp app(launcher);
        app.SetShutDownSteps(&steps);
        app.AddPopupName("POP1");
        app.SetRestartFlag(flag);
        EXPECT_EQ(app.ExitInstance(), 0);
        EXPECT_EQ(steps.calls, Strings{"delete input router"});
        EXPECT_EQ(app.GetCardDevice(), nullptr);
        EXPECT_TRUE(app.GetPopupNames().empty());
        if (flag == 1) {
            ASSERT_EQ(launcher.launches.size(), 1u);
            EXPECT_EQ(launcher.launches[0].arguments, (Strings{"--root", m_dir.Path().string()}));
        } else {
            EXPECT_TRUE(launcher.launches.empty());
        }
    }
    // A restart that cannot start is logged; the exit goes on.
    CRecordingProcessLauncher failing;
    failing.failWith = "no such program";
    CKelvoNTApp app(failing);
    app.SetRestartFlag(1);
    EXPECT_EQ(app.ExitInstance(), 0);
}
