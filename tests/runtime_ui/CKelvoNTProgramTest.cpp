#include "runtime/ui/CKelvoNTProgram.h"

#include <memory>

#include <gtest/gtest.h>

#include <QCoreApplication>

#include "platform/CMessageBox.h"
#include "runtime/ui/CAboutDlg.h"
#include "runtime/ui/CCicNotRespondingDlg.h"
#include "runtime/ui/CMainFrame.h"
#include "tests/support/CPositionRuntimeGuard.h"
#include "tests/support/CRootFolderGuard.h"
#include "tests/support/CTempDir.h"
#include "tests/support/ScriptedMessageBoxes.h"

namespace {

// The program put together but not started: no device opened, no thread.
class CKelvoNTProgramTest : public testing::Test {
protected:
    CTempDir m_root;
    CRootFolderGuard m_rootGuard{m_root.Path()};
    CPositionRuntimeGuard m_globals;
};

// --demo answers the start-up's no-device question with Demo Mode, every
// time and without a window; without it the question is the operator's.
TEST_F(CKelvoNTProgramTest, DemoOptionAnswersTheNoDeviceQuestion) {
    CProgramOptions options;
    options.demo = true;
    CKelvoNTProgram program(options);
    bool shown = false;
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(CMessageBox::RunModal(CCicNotRespondingDlg::IDD, "", IDCANCEL,
                                        [&] {
                                            shown = true;
                                            return IDCANCEL;
                                        }),
                  IDOK);
    }
    EXPECT_FALSE(shown);
}

// The about box is the application's command: what the frame and the
// dispatcher pass on reaches it, and other ids stay unhandled.
TEST_F(CKelvoNTProgramTest, AboutCommandShowsTheAboutBox) {
    CKelvoNTProgram program{CProgramOptions{}};
    auto host = MakeScriptedMessageBoxHost();
    CMessageBox::Scope scope(host);
    host->SetNextAnswer(IDOK);

    EXPECT_TRUE(program.Frame().OnCommand(CKelvoNTProgram::ID_APP_ABOUT, 0));
    ASSERT_EQ(host->Asked().size(), 1U);
    EXPECT_EQ(host->Asked()[0].dialogId, CAboutDlg::IDD);
    EXPECT_FALSE(program.Frame().OnCommand(57700, 0));
    EXPECT_EQ(host->Asked().size(), 1U);
}

// Closing the main window asks for the Exit command instead of ending the
// program behind the position's back; once the exit runs, the window goes.
TEST_F(CKelvoNTProgramTest, ClosingTheWindowTakesTheExitCommand) {
    CKelvoNTProgram program{CProgramOptions{}};
    CMainFrame& frame = program.Frame();
    frame.show();
    EXPECT_FALSE(frame.close());
    EXPECT_TRUE(frame.isVisible());
    EXPECT_FALSE(frame.IsShuttingDown());

    QCoreApplication::sendPostedEvents();  // the posted exit command
    EXPECT_TRUE(frame.IsShuttingDown());
    EXPECT_TRUE(frame.close());
}

}  // namespace
