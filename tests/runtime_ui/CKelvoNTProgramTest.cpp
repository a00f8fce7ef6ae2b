#include "runtime/ui/CKelvoNTProgram.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTest>

#include "model/NotificationIds.h"
#include "platform/CMessageBox.h"
#include "platform/FileSystem.h"
#include "runtime/core/app/CKelvoNTApp.h"
#include "runtime/keys/frame/CServerLinkHandlers.h"
#include "runtime/keys/server/RecordingUploadPaths.h"
#include "runtime/keys/server/ServerDatagram.h"
#include "runtime/ui/CAboutDlg.h"
#include "runtime/ui/CCicNotRespondingDlg.h"
#include "runtime/ui/CMainFrame.h"
#include "tests/support/CPositionRuntimeGuard.h"
#include "tests/support/CRecordingNetworkManager.h"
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

// A copy that fails does not stop the uploads: the copy thread's "File Copy
// Error" reaches the server link through the program's routes, and the
// next login uploads the recording. The server's name for the recording is
// taken by a folder the first time, so the copy cannot create it.
TEST_F(CKelvoNTProgramTest, AFailedCopyLeavesTheNextLoginToUploadTheRecording) {
    namespace fs = std::filesystem;
    const fs::path share = m_root / "share";
    fs::create_directories(share / "recordings");
    fs::create_directories(m_root / "WINDOWS");
    std::ofstream(m_root / "WINDOWS" / "kelvont.ini")
        << "[intrecorder]\nservermountroot=" << share.string() << "\n";
    const fs::path local = RecordingUploadPaths::LocalFolder();
    fs::create_directories(local);
    std::vector<uint8_t> record = ServerDatagram::Make(8, 488 + 6);
    ServerDatagram::PutText(record, 8, 24, "LINE1");
    ServerDatagram::PutText(record, 348, 128, (local / "call1.wav").string());
    ServerDatagram::PutInt32(record, 476, 6);
    std::copy_n("ALI 1", 6, record.begin() + 488);
    std::ofstream(local / "call1.clg", std::ios::binary)
        .write(reinterpret_cast<const char*>(record.data()), static_cast<std::streamsize>(record.size()));
    std::ofstream(local / "call1.wav", std::ios::binary) << "RIFF....WAVE";
    const fs::path taken = share / "recordings" / "call1.wav";
    fs::create_directories(taken / "inside");

    CKelvoNTProgram program{CProgramOptions{}};
    auto link = std::make_unique<CRecordingNetworkManager>();
    CRecordingNetworkManager& server = *link;
    server.loggingDisk = true;
    server.recordingFolder = (share / "recordings").string();
    CServerLinkHandlers& serverLink = program.Frame().ServerLink();
    serverLink.SetLink(std::move(link));

    program.Frame().Commands().PostNotification(NotifyId::ServerLogin, 0);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return program.App().GetFileCopier() != nullptr && serverLink.UploadList().empty(); }, 10000));
    EXPECT_TRUE(server.callRecordings.empty());
    EXPECT_TRUE(fs::exists(local / "call1.clg"));

    fs::remove_all(taken);
    program.Frame().Commands().PostNotification(NotifyId::ServerLogin, 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !server.callRecordings.empty(); }, 30000));
    std::vector<uint8_t> copied;
    ASSERT_TRUE(ReadWholeFile(taken, copied));
    EXPECT_EQ(std::string(copied.begin(), copied.end()), "RIFF....WAVE");
    EXPECT_EQ(server.callRecordings.size(), 1U);
    EXPECT_FALSE(fs::exists(local / "call1.clg"));
}

}  // namespace
