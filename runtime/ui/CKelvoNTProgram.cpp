#include "runtime/ui/CKelvoNTProgram.h"

#include <QApplication>
#include <QTimer>

#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "model/NotificationIds.h"
#include "model/RuntimeServices.h"
#include "platform/CDetachedProcessLauncher.h"
#include "platform/CMessageBox.h"
#include "platform/CPresetAnswerHost.h"
#include "platform/CRootFolder.h"
#include "platform/Log.h"
#include "runtime/core/CCICard.h"
#include "runtime/core/app/CAppFrame.h"
#include "runtime/core/app/CKelvoNTApp.h"
#include "runtime/core/app/CPositionStartUp.h"
#include "runtime/core/app/CSignalBridge.h"
#include "runtime/core/app/StartUpServices.h"
#include "runtime/diag/CErrorLog.h"
#include "runtime/ui/CCicNotRespondingDlg.h"
#include "runtime/ui/CMainFrame.h"
#include "runtime/ui/CPositionNotRespondingDlg.h"
#include "runtime/ui/CWidgetMessageBoxHost.h"

namespace fs = std::filesystem;

namespace {

// How often the program looks whether the position is up, to say so once.
constexpr int kRunningCheckMs = 50;

}  // namespace

// What the application object asks of the main window.
class CKelvoNTProgram::CFrameAdapter final : public CAppFrame {
public:
    CFrameAdapter(CMainFrame& frame, CPositionStartUp& startUp) : m_frame(frame), m_startUp(startUp) {}

    bool Create() override { return true; }  // made with the program
    void ShowMaximized() override {
        m_frame.showMaximized();
        m_frame.update();
    }
    bool HasCaptionBar() const override { return m_frame.GetCaptionBar() != nullptr; }
    void SetGroupTitle(const std::string& title) override { m_frame.SetCaptionTitle(title); }
    void StartUp() override { m_startUp.StartUp(); }

private:
    CMainFrame& m_frame;
    CPositionStartUp& m_startUp;
};

// The stores the start-up loads that exist so far.
class CKelvoNTProgram::CStores final : public CStartUpStores {
public:
    explicit CStores(CErrorLog& errorLog) : m_errorLog(errorLog) {}
    void LoadErrorLog() override { m_errorLog.Load(); }

private:
    CErrorLog& m_errorLog;
};

CKelvoNTProgram::CKelvoNTProgram(const CProgramOptions& options) : m_options(options) {
    // Questions go to real message boxes; with --demo the question asked
    // when no card device opens is answered "Demo Mode" without a window.
    std::shared_ptr<CMessageBoxHost> host = std::make_shared<CWidgetMessageBoxHost>();
    if (m_options.demo) {
        host = std::make_shared<CPresetAnswerHost>(CCicNotRespondingDlg::IDD, IDOK, std::move(host));
    }
    CMessageBox::Install(std::move(host));

    m_launcher = std::make_unique<CDetachedProcessLauncher>();
    m_errorLog = std::make_unique<CErrorLog>();
    m_stores = std::make_unique<CStores>(*m_errorLog);
    m_app = std::make_unique<CKelvoNTApp>(*m_launcher);
    m_frame = std::make_unique<CMainFrame>();
    m_errorLog->SetHost(m_frame.get());
    InstallNotificationSink(&m_frame->Commands());
    InstallErrorLogSink(m_errorLog.get());

    CStartUpServices services;
    services.stores = m_stores.get();
    m_startUp = std::make_unique<CPositionStartUp>(*m_app, *m_frame, services);
    m_frameAdapter = std::make_unique<CFrameAdapter>(*m_frame, *m_startUp);
    m_signals = std::make_unique<CSignalBridge>([this](int signal) { OnSignal(signal); });
}

CKelvoNTProgram::~CKelvoNTProgram() {
    m_signals.reset();
    InstallErrorLogSink(nullptr);
    InstallNotificationSink(nullptr);
    m_errorLog->SetHost(nullptr);
    m_frameAdapter.reset();
    m_startUp.reset();
    m_frame.reset();
    m_app.reset();
    CMessageBox::Install(nullptr);
}

CMainFrame& CKelvoNTProgram::Frame() {
    return *m_frame;
}

CKelvoNTApp& CKelvoNTProgram::App() {
    return *m_app;
}

CPositionStartUp& CKelvoNTProgram::StartUp() {
    return *m_startUp;
}

bool CKelvoNTProgram::Start() {
    LogLine("kelvont: starting on " + CRootFolder::Get().string() + (m_options.demo ? " (--demo)" : ""));
    if (!m_app->InitInstance(*m_frameAdapter, m_frame->Commands())) {
        return false;
    }
    auto* check = new QTimer(m_frame.get());
    check->setInterval(kRunningCheckMs);
    QObject::connect(check, &QTimer::timeout, check, [this, check] {
        if (m_startUp->IsScreensReadyDone()) {
            NoteRunning();
            check->deleteLater();
        }
    });
    check->start();
    return true;
}

void CKelvoNTProgram::NoteRunning() {
    if (m_notedRunning) {
        return;
    }
    m_notedRunning = true;
    LogLine("kelvont: running, group " + m_app->GetCurrentGroupName() + ", home screen " +
            m_app->GetHomeScreen() +
            (m_frame->GetPaneText(CMainFrame::ID_INDICATOR_DEMO) == "Demo Mode" ? ", Demo Mode" : ""));
}

int CKelvoNTProgram::Run() {
    QApplication::exec();
    const int status = m_app->ExitInstance();
    std::string order;
    for (const std::string& name : m_app->GetStopOrder()) {
        order += (order.empty() ? "" : ", ") + name;
    }
    LogLine("kelvont: worker threads stopped: " + (order.empty() ? std::string("none started") : order));
    return status;
}

void CKelvoNTProgram::OnSignal(int signal) {
    LogLine(std::string("kelvont: ") + (signal == SIGINT ? "SIGINT" : "SIGTERM") + " received, exiting");
    // A modal question still open (the start-up's, say) is closed as its
    // Escape key would close it, so the exit is not held up behind it.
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
        return 1;
    }
    return program.Run();
}
