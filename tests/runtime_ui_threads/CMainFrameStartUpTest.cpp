#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QCoreApplication>

#include "platform/CMessageBox.h"
#include "runtime/core/app/CKelvoNTApp.h"
#include "runtime/core/app/CPositionState.h"
#include "runtime/core/device/CCICard.h"
#include "runtime/ui/CChildFrameArea.h"
#include "runtime/ui/CFrameCommandHandlers.h"
#include "runtime/ui/CMainFrame.h"
#include "runtime/ui/CMainStatusBar.h"
#include "runtime/ui/CPositionStartUpServices.h"
#include "runtime/ui/screens/CQtScreenWindows.h"
#include "tests/support/CPositionRuntimeGuard.h"
#include "tests/support/CRecordingProcessLauncher.h"
#include "tests/support/CRecordingServices.h"
#include "tests/support/CRootFolderGuard.h"
#include "tests/support/CTempDir.h"
#include "tests/support/ScriptedMessageBoxes.h"
#include "tools/SampleConfig.h"

namespace {

// A card device that never opens (no interface card, no USB module).
class CAbsentDevice : public CCICard {
public:
    int Open() override { return 0; }
    int IsOpen() override { return 0; }
};

// The main frame brought up on the sample root with the screens as real
// widgets in its container, as the program does, without a card device.
class CMainFrameStartUpTest : public testing::Test {
protected:
    CMainFrameStartUpTest() {
        std::string error;
        EXPECT_TRUE(WriteSampleRoot(m_root.Path(), error)) << error;
        m_windows.SetApplication(&m_app);
        m_windows.SetCommandSender([this](const CNotification& command) { m_frame.OnCommand(command); });
        m_app.SetScreenWindows(&m_windows);
        m_app.SetPacketLogPath((m_root.Path() / "Messages.txt").string());
        m_frame.SetApplication(m_app, m_launcher);
        CPositionStartUpServices::Configure(*m_frame.GetStartUp());
        m_frame.GetStartUp()->SetCamFactory([] { return std::make_unique<CAbsentDevice>(); });
        m_frame.SetAppExitHandler([this] { ++m_exits; });
    }
    ~CMainFrameStartUpTest() override { m_app.ShutDown(); }

    CTempDir m_root;
    CRootFolderGuard m_rootGuard{m_root.Path()};
    CPositionRuntimeGuard m_globals;
    CRecordingServices m_services;
    std::shared_ptr<CScriptedMessageBoxHost> m_messages = MakeScriptedMessageBoxHost();
    CMessageBox::Scope m_messageScope{m_messages};
    CRecordingProcessLauncher m_launcher;
    CKelvoNTApp m_app{m_launcher, std::make_unique<CAbsentDevice>()};
    CMainFrame m_frame;
    CQtScreenWindows m_windows{m_frame, *m_frame.GetChildFrameArea(), &m_frame};
    int m_exits = 0;
};

TEST_F(CMainFrameStartUpTest, DemoModeBringsTheSampleScreensUpInTheFrame) {
    m_messages->SetNextAnswer(IDOK);  // dialog 138: Demo Mode
    m_frame.ShowMaximized();
    m_frame.StartUp();
    QCoreApplication::sendPostedEvents();

    ASSERT_EQ(m_messages->Asked().size(), 1U);
    EXPECT_EQ(m_messages->Asked()[0].dialogId, 138);
    EXPECT_EQ(m_services.Calls().front(), "R130@65534");
    EXPECT_EQ(ThePositionState().GetState(), PS_DEMO_MODE);

    // The caption bar is up with the group's title, the bottom bar says
    // Demo Mode, and the home screen's frame is in the frame's container.
    CMainStatusBar& caption = *m_frame.GetCaptionBar();
    EXPECT_TRUE(caption.isVisible());
    EXPECT_TRUE(caption.IsCreated());
    EXPECT_EQ(caption.GetTextRecord(0).m_text.rfind("Sample Dispatch", 0), 0U)
        << caption.GetTextRecord(0).m_text;
    EXPECT_EQ(m_frame.GetPaneText(61447), QStringLiteral("Demo Mode"));
    EXPECT_EQ(m_app.GetCurrentScreen(), "DISPATCH");
    const QList<QWidget*> frames = m_frame.GetChildFrameArea()->Frames();
    EXPECT_EQ(frames.size(), 5);
    int shown = 0;
    for (QWidget* frame : frames) {
        shown += frame->isVisible() ? 1 : 0;
    }
    EXPECT_EQ(shown, 1);
    ASSERT_NE(m_windows.FindDocument("DISPATCH"), nullptr);
    EXPECT_EQ(m_frame.GetChildFrameArea()->TopShownFrame(),
              dynamic_cast<QWidget*>(m_windows.FindDocument("DISPATCH")->GetFrame()));

    // The pop-up comes up over the home screen and goes again by the
    // refresh unchanged.
    m_app.ShowScreen("TOOLS");
    m_frame.Handlers().OnRefreshPopUps();
    EXPECT_TRUE(m_app.IsScreenOnTop("TOOLS"));

    // Exit takes the position down once and ends the program.
    m_frame.Commands().PostNotification(32791, 0);
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(m_exits, 1);
    EXPECT_EQ(m_app.GetStopOrder(), (std::vector<std::string>{"receive", "diagnostics", "status", "start-up",
                                                              "second transmit", "first transmit"}));
}

}  // namespace
