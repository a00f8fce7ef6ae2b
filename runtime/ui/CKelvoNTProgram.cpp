#include "runtime/ui/CKelvoNTProgram.h"

#include <QApplication>

#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "model/NotificationIds.h"
#include "model/RuntimeServices.h"
#include "platform/CMessageBox.h"
#include "platform/CPresetAnswerHost.h"
#include "platform/CRootFolder.h"
#include "platform/Log.h"
#include "runtime/core/app/CSignalBridge.h"
#include "runtime/ui/CCicNotRespondingDlg.h"
#include "runtime/ui/CMainFrame.h"
#include "runtime/ui/CPositionNotRespondingDlg.h"
#include "runtime/ui/CWidgetMessageBoxHost.h"

namespace fs = std::filesystem;

CKelvoNTProgram::CKelvoNTProgram(const CProgramOptions& options) : m_options(options) {
    // Questions go to real message boxes; with --demo the question asked
    // when no card device opens is answered "Demo Mode" without a window.
    std::shared_ptr<CMessageBoxHost> host = std::make_shared<CWidgetMessageBoxHost>();
    if (m_options.demo) {
        host = std::make_shared<CPresetAnswerHost>(CCicNotRespondingDlg::IDD, IDOK, std::move(host));
    }
    CMessageBox::Install(std::move(host));

    m_frame = std::make_unique<CMainFrame>();
    m_signals = std::make_unique<CSignalBridge>([this](int signal) { OnSignal(signal); });
}

CKelvoNTProgram::~CKelvoNTProgram() {
    m_signals.reset();
    m_frame.reset();
    CMessageBox::Install(nullptr);
}

CMainFrame& CKelvoNTProgram::Frame() {
    return *m_frame;
}

bool CKelvoNTProgram::Start() {
    m_frame->showMaximized();
    LogLine("kelvont: running on " + CRootFolder::Get().string() + (m_options.demo ? " (--demo)" : ""));
    return true;
}

int CKelvoNTProgram::Run() {
    const int status = QApplication::exec();
    return status;
}

void CKelvoNTProgram::OnSignal(int signal) {
    LogLine(std::string("kelvont: ") + (signal == SIGINT ? "SIGINT" : "SIGTERM") + " received, exiting");
    // A modal question still open (the start-up's, say) is answered as its
    // Escape key would, so the exit is not held up behind it.
    if (QWidget* modal = QApplication::activeModalWidget()) {
        modal->close();
    }
    m_frame->Commands().PostNotification(NotifyId::Exit, 0);
}

int CKelvoNTProgram::Main(int argc, char** argv) {
    const CProgramOptions options = CProgramOptions::Parse(argc, argv);
    switch (options.action) {
        case CProgramOptions::Action::Help:
            std::fputs(CProgramOptions::Usage().c_str(), stdout);
            return 0;
        case CProgramOptions::Action::Version:
            std::fputs(CProgramOptions::VersionLine().c_str(), stdout);
            return 0;
        case CProgramOptions::Action::Error:
            std::fprintf(stderr, "kelvont: %s\nTry 'kelvont --help'.\n", options.error.c_str());
            return CProgramOptions::kBadOption;
        case CProgramOptions::Action::Run:
            break;
    }
    fs::path root = options.root.empty() ? CRootFolder::Get() : options.root;
    if (const std::string problem = CheckRootFolder(root); !problem.empty()) {
        std::fprintf(stderr, "kelvont: %s\n", problem.c_str());
        return CProgramOptions::kUnreadableRoot;
    }
    // Absolute, so that the program restarted or the editor started beside
    // it finds the same root whatever their working folder.
    std::error_code ignored;
    root = fs::absolute(root, ignored);
    CRootFolder::Set(root);
    if (!options.device.empty()) {
        // Through the environment, so the program restarted by itself keeps it.
        ::setenv("VEXL_CICDEV", options.device.c_str(), 1);
    }

    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("kelvont"));
    std::setlocale(LC_NUMERIC, "C");
    CKelvoNTProgram program(options);
    if (!program.Start()) {
        return 0;
    }
    return program.Run();
}
