/*
 * Joins a real main frame to a real application object, with recording fakes for the screen
 * windows and the process launcher, and checks what each command leaves behind. A test posts a
 * notification or calls a handler directly, lets the posted events run, then reads the window log,
 * the list of launches, the restart flag or the count of exits. The fixture saves a group registry
 * under a temporary root, opens the group from it and shows ALPHA, so every test starts with four
 * screens open.
 */
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QCoreApplication>

#include "model/NotificationIds.h"
#include "model/screens/CGroupData.h"
#include "model/screens/CGroupInfo.h"
#include "runtime/core/app/CKelvoNTApp.h"
#include "runtime/core/device/CCICard.h"
#include "runtime/core/status/CNotification.h"
#include "runtime/keys/audio/CPosVolStore.h"
#include "runtime/ui/CFrameCommandHandlers.h"
#include "runtime/ui/CMainFrame.h"
#include "runtime/ui/CPositionStartUpServices.h"
#include "tests/support/CCapturingTxThread.h"
#include "tests/support/CFakeScreenWindows.h"
#include "tests/support/CPositionRuntimeGuard.h"
#include "tests/support/CRecordingProcessLauncher.h"
#include "tests/support/CRootFolderGuard.h"
#include "tests/support/CTempDir.h"

namespace fs = std::filesystem;
using Strings = std::vector<std::string>;

namespace {

// The main frame working for an application whose screens are the fake
// windows of the group "DAY": two full screens and two pop-ups.
class CMainFrameAppTest : public testing::Test {
protected:
    CMainFrameAppTest() {
        // The folder must exist before the registry is saved into it, and the registry must be
        // saved before OpenCurrentGroup is called.
        fs::create_directories(m_dir / "GROUPS" / "DAY");
        CGroupInfo registry;
        registry.m_strCurrentGroup = "DAY";
        registry.SetGroup("DAY", std::make_unique<CGroupData>());
        EXPECT_TRUE(registry.Save(m_dir / "GROUPS" / "GROUPS.DAT"));
        // Just the pop-ups are defined by hand, each with its own rectangle; ALPHA and BRAVO are
        // opened further down without a definition.
        m_windows.openMissing = true;
        m_windows.Define("POP1", {.fullScreen = false, .rect = QRect(200, 100, 100, 50)});
        m_windows.Define("POP2", {.fullScreen = false, .rect = QRect(400, 100, 100, 50)});
        m_app.SetScreenWindows(&m_windows);
        m_app.SetPacketLogPath((m_dir / "Messages.txt").string());
        m_frame.SetApplication(m_app, m_launcher);
        m_frame.SetAppExitHandler([this] { ++m_exits; });
        EXPECT_TRUE(m_app.OpenCurrentGroup());
        for (const char* name : {"ALPHA.SCN", "BRAVO.SCN", "POP1.SCN", "POP2.SCN"}) {
            m_app.OpenScreen(name, false);
        }
        m_app.ShowScreen("ALPHA");
    }
    // theGroupInfo is global and outlives the fixture, so the groups and the current name are
    // emptied for the next test.
    ~CMainFrameAppTest() override {
        theGroupInfo.RemoveAllGroups();
        theGroupInfo.m_strCurrentGroup.clear();
    }

    // The second round delivers whatever handling the first one may have left in the queue.
    void Post(uint32_t id) {
        m_frame.Commands().PostNotification(id, 0);
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents();
    }

    // Destruction runs in reverse: the frame goes before the application, the windows and the
    // launcher it was given, and the root folder goes last.
    CTempDir m_dir;
    CRootFolderGuard m_root{m_dir.Path()};
    CPositionRuntimeGuard m_globals;
    CRecordingProcessLauncher m_launcher;
    CFakeScreenWindows m_windows;
    CKelvoNTApp m_app{m_launcher};
    CMainFrame m_frame;
    int m_exits = 0;
};

// POP1 is shown last and so lies on top. The refresh sends it to the bottom and brings it up
// again, which must not hide POP2.
TEST_F(CMainFrameAppTest, RefreshShowsThePopupOnTopAgainAndLeavesTheOthers) {
    m_app.ShowScreen("POP2");
    m_app.ShowScreen("POP1");
    m_windows.log.clear();

    Post(NotifyId::RefreshPopUps);
    ASSERT_FALSE(m_windows.log.empty());
    EXPECT_EQ(m_windows.log.front(), "bottom POP1");
    for (const std::string& line : m_windows.log) {
        EXPECT_EQ(line.find("hide POP2"), std::string::npos) << line;
    }
    EXPECT_EQ(m_windows.ShownTopFirst(), (Strings{"POP1", "POP2", "ALPHA"}));
    EXPECT_EQ(m_app.GetPopupNames(), (std::deque<std::string>{"POP1", "POP2"}));

    // With no pop-up shown nothing changes.
    m_app.HidePopupScreen(*m_windows.Find("POP1"));
    m_app.HidePopupScreen(*m_windows.Find("POP2"));
    m_windows.log.clear();
    Post(NotifyId::RefreshPopUps);
    EXPECT_TRUE(m_windows.log.empty());
}

TEST_F(CMainFrameAppTest, ViewFocusGoesOnlyToAViewStillOpen) {
    CScreenView* bravo = m_windows.Find("BRAVO")->GetFirstView();
    m_windows.log.clear();
    // As the screen windows send it: the view travels in the notification.
    void* handle = static_cast<void*>(bravo);
    EXPECT_TRUE(m_frame.OnCommand(
        CNotification(NotifyId::SetViewFocus, reinterpret_cast<intptr_t>(handle), SViewFocusTarget{handle})));
    EXPECT_EQ(m_windows.log, Strings{"top BRAVO"});

    m_windows.log.clear();
    // From here on bravo belongs to no open screen; the stale pointer and null must both leave the
    // log empty.
    m_windows.Close("BRAVO");
    m_frame.Handlers().SetViewFocus(bravo);
    m_frame.Handlers().SetViewFocus(nullptr);
    EXPECT_TRUE(m_windows.log.empty());
}

// The focus goes to the full screen lying under POP1, and raising ALPHA must not cover the pop-up.
TEST_F(CMainFrameAppTest, ViewFocusKeepsTheShownPopupsAboveTheFullScreen) {
    m_app.ShowScreen("POP1");
    m_frame.Handlers().SetViewFocus(m_windows.Find("ALPHA")->GetFirstView());
    EXPECT_EQ(m_windows.ShownTopFirst(), (Strings{"POP1", "ALPHA"}));
}

// The editor gets the program's own root folder as its argument, and the restart flag stays 0
// because this exit is no restart.
TEST_F(CMainFrameAppTest, ProgramModeShutsDownThenStartsTheEditorOnce) {
    Post(NotifyId::ProgramMode);
    ASSERT_EQ(m_launcher.launches.size(), 1U);
    EXPECT_EQ(m_launcher.launches[0].program.filename(), "kelvowin");
    EXPECT_EQ(m_launcher.launches[0].arguments, (Strings{"--root", m_dir.Path().string()}));
    EXPECT_TRUE(m_frame.IsShuttingDown());
    EXPECT_EQ(m_exits, 1);
    EXPECT_EQ(m_app.GetRestartFlag(), 0);

    // Nothing more once on the way out: no second editor, no restart.
    Post(NotifyId::ProgramMode);
    m_frame.Handlers().OnRestartRequest();
    Post(NotifyId::Exit);
    EXPECT_EQ(m_launcher.launches.size(), 1U);
    EXPECT_EQ(m_app.GetRestartFlag(), 0);
    EXPECT_EQ(m_exits, 1);
}

TEST_F(CMainFrameAppTest, ExitAndProgramModeDeleteThePositionVolumeStore) {
    for (const uint32_t id : {NotifyId::Exit, NotifyId::ProgramMode}) {
        SCOPED_TRACE(id);
        CPositionStartUpServices parts;
        CMainFrame frame;
        frame.SetApplication(m_app, m_launcher, parts.Services());
        frame.SetAppExitHandler([] {});
        // The store has to exist before the exit, or finding none afterwards would prove nothing.
        parts.RecreatePositionVolumeStore();
        ASSERT_NE(GetPosVolStore(), nullptr);
        frame.Commands().PostNotification(id, 0);
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents();
        EXPECT_TRUE(frame.IsShuttingDown());
        EXPECT_EQ(GetPosVolStore(), nullptr);
    }
}

TEST_F(CMainFrameAppTest, ExitSilencesARingingTone) {
    CCapturingTxThread tx;
    m_app.GetToneGenerator().StartTone(2, 0, 5);
    ASSERT_EQ(tx.m_packets.size(), 1U);
    Post(NotifyId::Exit);
    EXPECT_EQ(m_app.GetToneGenerator().IsToneOn(), 0);
    // The exit may send other packets too, so the tone's own is picked out by its length and fixed
    // bytes; exactly one is expected.
    const auto toneOff = std::count_if(tx.m_packets.begin(), tx.m_packets.end(), [](const auto& packet) {
        return packet.size() == 7 && packet[0] == 0xFF && packet[1] == 0xFE && packet[4] == 95 &&
               packet[5] == 0x08;
    });
    EXPECT_EQ(toneOff, 1);
}

TEST_F(CMainFrameAppTest, RestartSetsTheFlagTheApplicationRestartsBy) {
    // An editor that does not start does not keep the program from ending.
    m_launcher.failWith = "no such program";
    m_frame.Handlers().OnRestartRequest();
    QCoreApplication::sendPostedEvents();
    // This flag is what tells a restart from the Program Mode exit, which leaves it at 0.
    EXPECT_EQ(m_app.GetRestartFlag(), 1);
    EXPECT_TRUE(m_frame.IsShuttingDown());
    EXPECT_EQ(m_exits, 1);
    EXPECT_TRUE(m_launcher.launches.empty());
}

}  // namespace
